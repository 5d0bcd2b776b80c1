// The cue data the cue editor edits, and the command line that sets levels. A cue holds one level
// byte per channel (channel n at byte n - 1) and a mask with one bit per channel (channel n at bit
// 0x80 >> ((n - 1) % 8) of byte (n - 1) / 8); a channel is in the cue when its bit is set. A
// preset may only hold the channels of its zone's mask.
import { base64ToBytes, bytesToBase64 } from "./files.js";

export const TYPE_CUE = 0;
export const TYPE_STREAM = 1;
export const TYPE_PRESET = 2;

export function levelToPercent(level) { return Math.round((level * 100) / 255); }
export function percentToLevel(percent) { return Math.round((Math.min(100, Math.max(0, percent)) * 255) / 100); }

function bitOf(mask, channel) {
  const index = (channel - 1) >> 3;
  return index < mask.length && (mask[index] & (0x80 >> ((channel - 1) & 7))) !== 0;
}

export class CueData {
  // From the "editCueData" object; an empty object is no cue.
  constructor(message) {
    const data = message || {};
    this.empty = Object.keys(data).length === 0;
    this.type = data.type !== undefined ? Number(data.type) : (data.streamDuration !== undefined ? TYPE_STREAM : null);
    this.streamDuration = Number(data.streamDuration || 0);
    this.levels = base64ToBytes(data.levels || "");
    this.mask = base64ToBytes(data.mask || "");
    this.zoneMask = data.zoneMask !== undefined ? base64ToBytes(data.zoneMask) : null;
    this.effects = typeof data.effects === "string" ? data.effects : "";
    // The show's channels bound what is shown and edited; the record's levels past them are kept.
    this.showChannels = Number.isInteger(data.showChannels) && data.showChannels > 0 ? data.showChannels : null;
    // A mask of fewer bytes than the levels need is widened so that every channel has its bit.
    const needed = Math.ceil(this.levels.length / 8);
    if (this.mask.length < needed) {
      const wider = new Uint8Array(needed);
      wider.set(this.mask);
      this.mask = wider;
    }
  }

  get channels() {
    return this.showChannels === null ? this.levels.length : Math.min(this.levels.length, this.showChannels);
  }
  get editsLevels() { return this.type === TYPE_CUE || this.type === TYPE_PRESET; }

  inCue(channel) { return bitOf(this.mask, channel); }
  // Whether the channel may be given a level: every channel of a cue, only zone channels of a preset.
  editable(channel) {
    if (channel < 1 || channel > this.channels) return false;
    if (this.type === TYPE_PRESET && this.zoneMask) return bitOf(this.zoneMask, channel);
    return true;
  }

  setLevel(channel, level) {
    if (!this.editable(channel)) return false;
    const index = channel - 1;
    const bit = 0x80 >> (index & 7);
    const before = this.levels[index];
    const wasIn = (this.mask[index >> 3] & bit) !== 0;
    this.levels[index] = level;
    this.mask[index >> 3] |= bit;
    return before !== level || !wasIn;
  }

  remove(channel) {
    if (channel < 1 || channel > this.channels) return false;
    const index = channel - 1;
    const bit = 0x80 >> (index & 7);
    const wasIn = (this.mask[index >> 3] & bit) !== 0;
    this.mask[index >> 3] &= ~bit;
    return wasIn;
  }

  level(channel) { return this.levels[channel - 1]; }

  snapshot() {
    return { levels: this.levels.slice(), mask: this.mask.slice(), effects: this.effects };
  }

  sameAs(snapshot) {
    if (!snapshot || snapshot.effects !== this.effects) return false;
    return sameBytes(snapshot.levels, this.levels) && sameBytes(snapshot.mask, this.mask);
  }

  // The answer to "requestCueData".
  currentMessage() {
    if (this.empty) return {};
    if (this.type === TYPE_STREAM) return { streamDuration: this.streamDuration };
    return { mask: bytesToBase64(this.mask), levels: bytesToBase64(this.levels), effects: this.effects };
  }
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i += 1) if (a[i] !== b[i]) return false;
  return true;
}

// "mm:ss.hh" of a stream of frames of 1/40 second.
export function formatStreamDuration(frames) {
  const hundredths = Math.round((Number(frames) || 0) * 2.5);
  const minutes = Math.floor(hundredths / 6000);
  const seconds = Math.floor((hundredths % 6000) / 100);
  const rest = hundredths % 100;
  return minutes + ":" + String(seconds).padStart(2, "0") + "." + String(rest).padStart(2, "0");
}

// The command line. Channels: "5", "1 thru 12", joined with "+" (or ","), less "-" parts:
// "1 thru 12 - 6". Then "@ 50" (percent), "@ full" or "@ out" sets their level; "rem" takes them
// out of the cue. Without channels the command works on the selection; without "@" or "rem" it
// only selects. The result: { channels: [..] | null, level: 0-255 | null, remove, error }.
export function parseCommand(text, channelCount) {
  const words = String(text).toLowerCase()
    .replace(/\bthrough\b|\bthr\b|\bthru\b|>/g, " thru ")
    .replace(/\bat\b|@/g, " @ ")
    .replace(/,/g, " + ")
    .replace(/([+\-])/g, " $1 ")
    .split(/\s+/).filter(Boolean);
  let at = 0;
  const fail = (error) => ({ channels: null, level: null, remove: false, error });
  const readChannel = () => {
    const word = words[at];
    if (!/^\d+$/.test(word || "")) return null;
    at += 1;
    const channel = Number(word);
    if (channel < 1 || channel > channelCount) throw new RangeError("Channel " + channel + " does not exist (1 to " + channelCount + ").");
    return channel;
  };
  try {
    let channels = null;
    if (/^\d+$/.test(words[0] || "")) {
      const chosen = new Set();
      let sign = "+";
      while (at < words.length && words[at] !== "@" && !["rem", "remove"].includes(words[at])) {
        const first = readChannel();
        if (first === null) return fail("\"" + words[at] + "\" is not a channel number.");
        let last = first;
        if (words[at] === "thru") {
          at += 1;
          last = readChannel();
          if (last === null) return fail("\"thru\" needs a channel number after it.");
        }
        const [low, high] = first <= last ? [first, last] : [last, first];
        for (let c = low; c <= high; c += 1) (sign === "+" ? chosen.add(c) : chosen.delete(c));
        if (at >= words.length || words[at] === "@" || ["rem", "remove"].includes(words[at])) break;
        if (words[at] !== "+" && words[at] !== "-") return fail("Use \"+\" or \"-\" between channels, not \"" + words[at] + "\".");
        sign = words[at];
        at += 1;
      }
      channels = [...chosen].sort((a, b) => a - b);
    }
    if (at >= words.length) {
      if (channels === null) return fail("Type channels and a level, for example 1 thru 12 @ 50.");
      return { channels, level: null, remove: false, error: null };
    }
    if (words[at] === "rem" || words[at] === "remove") {
      if (at + 1 !== words.length) return fail("Nothing may follow \"rem\".");
      return { channels, level: null, remove: true, error: null };
    }
    at += 1;  // "@"
    const value = words.slice(at).join("");
    let percent;
    if (value === "full" || value === "fl") percent = 100;
    else if (value === "out" || value === "o") percent = 0;
    else if (/^\d+(\.\d+)?$/.test(value)) percent = Number(value);
    else return fail(value ? "\"" + value + "\" is not a level: use 0 to 100, full or out." : "Type a level after \"@\".");
    if (percent > 100) return fail("Levels go from 0 to 100.");
    return { channels, level: percentToLevel(percent), remove: false, error: null };
  } catch (error) {
    return fail(error.message);
  }
}
