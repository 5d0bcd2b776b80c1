// The show's configuration files ("show.cfg", "fixtures/patch.cfg") read as values: groups become
// objects without a prototype, lists and arrays become arrays, integers (decimal or hexadecimal,
// with or without "L") and floats become numbers, strings are joined when written apart.
// Comments are skipped and "@include" lines ignored: the page reads only the file it asked for.
// Whatever the file holds, reading either gives values or throws a ConfigError; it never runs
// anything and stops at kMostDepth nested levels and kLongestText characters.

export class ConfigError extends Error {
  constructor(message, line) {
    super(message + (line ? " (line " + line + ")" : ""));
    this.name = "ConfigError";
  }
}

const kMostDepth = 64;
const kLongestText = 8 * 1024 * 1024;

class Reader {
  constructor(text) {
    this.text = text;
    this.at = 0;
  }

  line() {
    let count = 1;
    for (let i = 0; i < this.at && i < this.text.length; i += 1) if (this.text[i] === "\n") count += 1;
    return count;
  }

  fail(message) { throw new ConfigError(message, this.line()); }

  skip() {
    const t = this.text;
    for (;;) {
      while (this.at < t.length && /\s/.test(t[this.at])) this.at += 1;
      if (t[this.at] === "#" || t.startsWith("//", this.at) || (t[this.at] === "@" && t.startsWith("@include", this.at))) {
        while (this.at < t.length && t[this.at] !== "\n") this.at += 1;
      } else if (t.startsWith("/*", this.at)) {
        const end = t.indexOf("*/", this.at + 2);
        if (end < 0) this.fail("A comment is not closed");
        this.at = end + 2;
      } else {
        return;
      }
    }
  }

  peek() {
    this.skip();
    return this.text[this.at];
  }

  expect(char) {
    if (this.peek() !== char) this.fail("Expected \"" + char + "\"");
    this.at += 1;
  }

  name() {
    this.skip();
    const match = /^[A-Za-z*][-A-Za-z0-9_*]*/.exec(this.text.slice(this.at, this.at + 256));
    if (!match) this.fail("Expected a setting's name");
    this.at += match[0].length;
    return match[0];
  }

  // Settings up to `close` (undefined: the end of the text).
  settings(close, depth) {
    const group = Object.create(null);
    for (;;) {
      const next = this.peek();
      if (next === undefined) {
        if (close !== undefined) this.fail("A group is not closed");
        return group;
      }
      if (next === close) {
        this.at += 1;
        return group;
      }
      const key = this.name();
      const sign = this.peek();
      if (sign !== "=" && sign !== ":") this.fail("Expected \"=\" after " + key);
      this.at += 1;
      group[key] = this.value(depth);
      const end = this.peek();
      if (end === ";" || end === ",") this.at += 1;
    }
  }

  items(close, depth) {
    const list = [];
    if (this.peek() === close) {
      this.at += 1;
      return list;
    }
    for (;;) {
      list.push(this.value(depth));
      const next = this.peek();
      if (next === ",") {
        this.at += 1;
        continue;
      }
      if (next === close) {
        this.at += 1;
        return list;
      }
      this.fail("Expected \",\" or \"" + close + "\"");
    }
  }

  value(depth) {
    if (depth >= kMostDepth) this.fail("The settings are nested too deeply");
    const next = this.peek();
    if (next === "{") {
      this.at += 1;
      return this.settings("}", depth + 1);
    }
    if (next === "(") {
      this.at += 1;
      return this.items(")", depth + 1);
    }
    if (next === "[") {
      this.at += 1;
      return this.items("]", depth + 1);
    }
    if (next === "\"") {
      let text = "";
      while (this.peek() === "\"") text += this.string();
      return text;
    }
    return this.scalar();
  }

  string() {
    const t = this.text;
    this.at += 1;
    let text = "";
    for (;;) {
      if (this.at >= t.length) this.fail("A string is not closed");
      const c = t[this.at];
      this.at += 1;
      if (c === "\"") return text;
      if (c !== "\\") {
        text += c;
        continue;
      }
      const e = t[this.at];
      this.at += 1;
      if (e === "n") text += "\n";
      else if (e === "r") text += "\r";
      else if (e === "t") text += "\t";
      else if (e === "f") text += "\f";
      else if (e === "\\" || e === "\"") text += e;
      else if (e === "x" && /^[0-9A-Fa-f]{2}$/.test(t.slice(this.at, this.at + 2))) {
        text += String.fromCharCode(parseInt(t.slice(this.at, this.at + 2), 16));
        this.at += 2;
      } else this.fail("An unknown escape in a string");
    }
  }

  scalar() {
    const match = /^[^\s;,)\]}]+/.exec(this.text.slice(this.at, this.at + 128));
    if (!match) this.fail("Expected a value");
    const word = match[0];
    this.at += word.length;
    if (/^true$/i.test(word)) return true;
    if (/^false$/i.test(word)) return false;
    if (/^[-+]?0[xX][0-9A-Fa-f]+(L|LL)?$/.test(word)) return parseInt(word.replace(/L+$/, ""), 16);
    if (/^[-+]?[0-9]+(L|LL)?$/.test(word)) return parseInt(word.replace(/L+$/, ""), 10);
    if (/^[-+]?([0-9]+\.[0-9]*|\.[0-9]+|[0-9]+)([eE][-+]?[0-9]+)?$/.test(word)) return parseFloat(word);
    this.fail("\"" + word.slice(0, 40) + "\" is no value");
    return undefined;
  }
}

export function parseConfig(text) {
  if (typeof text !== "string") throw new ConfigError("The file holds no text");
  if (text.length > kLongestText) throw new ConfigError("The file is too large");
  return new Reader(text).settings(undefined, 0);
}

// The value at a path of names and indices ("dmx", "playbacks", 0, "name"), or undefined.
export function lookup(config, ...path) {
  let value = config;
  for (const step of path) {
    if (value === null || typeof value !== "object") return undefined;
    if (Array.isArray(value) ? typeof step !== "number" : !Object.prototype.hasOwnProperty.call(value, step)) return undefined;
    value = value[step];
  }
  return value;
}
