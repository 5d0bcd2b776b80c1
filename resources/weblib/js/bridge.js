// The page's end of the host channel. Requests go to the host object and each returns a promise
// of its reply (rejected with a HostError when the host refuses or fails). Messages from the
// host, over the channel or through WebLib.handleMessage, reach the handlers registered with on().

export class HostError extends Error {
  constructor(message, code) {
    super(message || "The request failed.");
    this.name = "HostError";
    this.code = code || "";
  }
}

export class Bridge {
  constructor() {
    this.handlers = new Map();
    this.host = null;
    this.sent = [];  // names of the requests made, for diagnostics
    window.WebLib.attach((name, args) => this.dispatch(name, args));
  }

  // Handlers for one message name; several may listen.
  on(name, handler) {
    if (!this.handlers.has(name)) this.handlers.set(name, []);
    this.handlers.get(name).push(handler);
    return () => {
      const list = this.handlers.get(name) || [];
      const at = list.indexOf(handler);
      if (at >= 0) list.splice(at, 1);
    };
  }

  dispatch(name, args) {
    for (const handler of [...(this.handlers.get(name) || [])]) {
      try {
        handler(...args);
      } catch (error) {
        console.error("Message " + name + " failed", error);
        this.dispatchError(error);
      }
    }
  }

  dispatchError(error) {
    for (const handler of this.handlers.get("error") || []) handler(error);
  }

  // Resolves once the channel is up and the host delivers messages. Without a host (the page
  // opened on its own) it resolves with false.
  connect() {
    return new Promise((resolve) => {
      if (typeof QWebChannel === "undefined" || !window.qt || !qt.webChannelTransport) {
        resolve(false);
        return;
      }
      new QWebChannel(qt.webChannelTransport, (channel) => {
        this.host = channel.objects.host;
        this.host.message.connect((name, args) => this.dispatch(name, args || []));
        this.host.ready();
        resolve(true);
      });
    });
  }

  // One named request; `payload` (an object) travels as JSON text, `undefined` as no parameter.
  request(name, payload) {
    this.sent.push(name);
    if (!this.host) return Promise.reject(new HostError("The page is not connected to Vestro Studio."));
    const params = payload === undefined ? [] : [JSON.stringify(payload)];
    return new Promise((resolve, reject) => {
      this.host.request(name, params, (reply) => {
        if (reply && reply.ok) resolve(reply.reply || "");
        else reject(new HostError(reply && reply.error, reply && reply.code));
      });
    });
  }

  // A notification to the hosting panel; its reply is empty.
  notify(name, payload) {
    return this.request(name, payload).catch((error) => this.dispatchError(error));
  }
}
