// The show's files through the host: each call makes one request with a fresh context and
// settles when the reply message carrying that context arrives.
import { HostError } from "./bridge.js";

let counter = 0;
function nextContext() {
  counter += 1;
  return "ctx-" + Date.now().toString(36) + "-" + counter;
}

export function bytesToBase64(bytes) {
  let text = "";
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) text += String.fromCharCode.apply(null, bytes.subarray(i, i + step));
  return btoa(text);
}

export function base64ToBytes(text) {
  const binary = atob(text || "");
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export function textToBase64(text) {
  return bytesToBase64(new TextEncoder().encode(text));
}

export function base64ToText(text) {
  return new TextDecoder().decode(base64ToBytes(text));
}

export class ShowFiles {
  constructor(bridge) {
    this.bridge = bridge;
    this.waiting = new Map();
    bridge.on("handleLoadFile", (ctx, path, data, result) =>
      this.settle(ctx, result, () => data, "read " + path));
    bridge.on("handleSaveFileResult", (ctx, path, result) => this.settle(ctx, result, () => path, "store " + path));
    bridge.on("handleDeleteFileResult", (ctx, path, result) => this.settle(ctx, result, () => path, "delete " + path));
    bridge.on("handleCreateDirectory", (ctx, result) => this.settle(ctx, result, () => "", "create the folder"));
    bridge.on("handleGetDirectoryItem", (ctx, name, error) => this.listed(ctx, name, error));
  }

  settle(ctx, result, value, what) {
    const entry = this.waiting.get(ctx);
    if (!entry) return;
    this.waiting.delete(ctx);
    if (String(result) === "0") entry.resolve(value());
    else entry.reject(new HostError("Could not " + what + " (error " + result + ").", String(result)));
  }

  listed(ctx, name, error) {
    const entry = this.waiting.get(ctx);
    if (!entry) return;
    if (name) {
      entry.items.push(name);
      return;
    }
    this.waiting.delete(ctx);
    if (error !== undefined && String(error) !== "0") entry.reject(new HostError("Could not list the folder (error " + error + ").", String(error)));
    else entry.resolve(entry.items);
  }

  async call(name, payload) {
    const ctx = nextContext();
    const settled = new Promise((resolve, reject) => this.waiting.set(ctx, { resolve, reject, items: [] }));
    try {
      await this.bridge.request(name, Object.assign({ uuid: ctx }, payload));
    } catch (error) {
      this.waiting.delete(ctx);
      throw error;
    }
    return settled;
  }

  // The file's bytes as Base64.
  load(path) { return this.call("loadFile", { path }); }
  async loadText(path) { return base64ToText(await this.load(path)); }
  save(path, base64) { return this.call("saveFile", { path, data: base64 }); }
  saveText(path, text) { return this.save(path, textToBase64(text)); }
  remove(path) { return this.call("deleteFile", { path }); }
  createDirectory(path) { return this.call("createDirectory", { path }); }
  // Names relative to the folder, folders ending in "/".
  list(path) { return this.call("getDirectory", { path }); }
}
