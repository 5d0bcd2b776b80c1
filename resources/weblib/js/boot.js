// The host may call WebLib.handleMessage before the page's modules have loaded: such messages
// wait here and are handed over, in order, once the page attaches its handler.
(function () {
  "use strict";
  var waiting = [];
  var handler = null;
  window.WebLib = {
    handleMessage: function (name) {
      var args = Array.prototype.slice.call(arguments, 1);
      if (handler) handler(name, args);
      else waiting.push([name, args]);
    },
    attach: function (fn) {
      handler = fn;
      while (waiting.length) {
        var next = waiting.shift();
        fn(next[0], next[1]);
      }
    },
  };
})();
