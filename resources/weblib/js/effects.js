// The effects of a cue, kept in the cue's effect text as JSON:
// {"effects":[{"kind":"sine","channels":"1 thru 12","low":0,"high":100,"period":2,"spread":0}]}
// kind: "sine", "ramp-up", "ramp-down", "square" or "random"; channels in command-line form;
// low and high in percent; period in seconds; spread in degrees of phase across the channels.
// A text in any other form is kept exactly as it is.

export const KINDS = [
  ["sine", "Sine"], ["ramp-up", "Ramp up"], ["ramp-down", "Ramp down"], ["square", "Square"], ["random", "Random"],
];

export function newEffect() {
  return { kind: "sine", channels: "1", low: 0, high: 100, period: 2, spread: 0 };
}

function number(value, fallback, low, high) {
  const n = Number(value);
  return Number.isFinite(n) ? Math.min(high, Math.max(low, n)) : fallback;
}

function normalise(effect) {
  const known = KINDS.some(([kind]) => kind === effect.kind);
  return Object.assign({}, effect, {
    kind: known ? effect.kind : "sine",
    channels: String(effect.channels ?? ""),
    low: number(effect.low, 0, 0, 100),
    high: number(effect.high, 100, 0, 100),
    period: number(effect.period, 2, 0.05, 3600),
    spread: number(effect.spread, 0, 0, 360),
  });
}

// { list } for effects this editor knows (an empty text is an empty list), else { raw }.
export function parseEffects(text) {
  if (!text || !text.trim()) return { list: [], raw: null };
  try {
    const value = JSON.parse(text);
    if (value && Array.isArray(value.effects) && value.effects.every((e) => e && typeof e === "object")) {
      return { list: value.effects.map(normalise), raw: null };
    }
  } catch (ignored) {
    // Not ours: kept as it is.
  }
  return { list: null, raw: text };
}

export function serializeEffects(list) {
  return list.length ? JSON.stringify({ effects: list }) : "";
}
