// Station page layouts: the layout file "stations/<station>/html/<page>.layout" (page 0 for a
// station without pages) holds one JSON object, {"background": colour, "controls": [...]}, and a
// line feed. Every control has "x", "y", "width", "height" and "type"; members this editor does
// not know, of the layout and of each control, are kept as they were.

export const SCALE_MODES = ["Do Not Scale", "Stretch to Screen", "Fit from Center of Screen",
  "Fill from Center of Screen", "Fit from Top Left of Screen", "Fill from Top Left of Screen"];

export const CONTROL_KINDS = {
  vsButton: { name: "Button", width: 120, height: 64 },
  vsLabel: { name: "Label", width: 160, height: 40 },
  vsRectangle: { name: "Panel", width: 200, height: 120 },
  vsSelvane: { name: "Eight-button station", width: 196, height: 324 },
  vsTovra: { name: "Six-button station", width: 196, height: 324 },
};

export function layoutPath(stationID, pageID) {
  return "stations/" + stationID + "/html/" + (pageID > 0 ? pageID : 0) + ".layout";
}

export function layoutFolder(stationID) {
  return "stations/" + stationID + "/html/";
}

export function blankLayout(paged) {
  return { background: paged ? "#69c" : "#fff", controls: [] };
}

function integer(value, fallback) {
  const n = Math.round(Number(value));
  return Number.isFinite(n) ? n : fallback;
}

// The layout of a file's text; an empty text is a blank layout. Raises SyntaxError for text that
// is not a layout.
export function parseLayout(text, paged) {
  if (!text || !text.trim()) return blankLayout(paged);
  const value = JSON.parse(text);
  if (!value || typeof value !== "object" || Array.isArray(value)) throw new SyntaxError("The layout is not a JSON object.");
  const controls = Array.isArray(value.controls) ? value.controls : [];
  return Object.assign({}, value, {
    background: typeof value.background === "string" ? value.background : blankLayout(paged).background,
    controls: controls.filter((c) => c && typeof c === "object" && !Array.isArray(c)).map((control) => Object.assign({}, control, {
      x: integer(control.x, 0), y: integer(control.y, 0),
      width: Math.max(1, integer(control.width, 40)), height: Math.max(1, integer(control.height, 40)),
      type: typeof control.type === "string" ? control.type : "unknown",
    })),
  });
}

export function serializeLayout(layout) {
  const ordered = { background: layout.background, controls: layout.controls };
  for (const [key, value] of Object.entries(layout)) if (!(key in ordered)) ordered[key] = value;
  return JSON.stringify(ordered) + "\n";
}

export function newControl(type, x, y, extra) {
  const kind = CONTROL_KINDS[type];
  const control = { x, y, type, width: kind.width, height: kind.height };
  if (type === "vsButton") Object.assign(control, { label: "Button", color: "#2f6fb3", textColor: "#ffffff", fontSize: 16 });
  if (type === "vsLabel") Object.assign(control, { text: "Label", textColor: "#ffffff", fontSize: 18, align: "center" });
  if (type === "vsRectangle") Object.assign(control, { color: "#1d2a3a", radius: 8 });
  return Object.assign(control, extra || {});
}

// The box (x, y, width, height) kept on a page of width × height: no larger than the page and
// wholly inside it. A moved box keeps its size; a resized one (`resized`) keeps its far edges
// where they can stay and gives up the part beyond the page.
export function keepOnPage(box, width, height, resized) {
  const kept = Object.assign({}, box);
  if (resized) {
    if (kept.x < 0) { kept.width += kept.x; kept.x = 0; }
    if (kept.y < 0) { kept.height += kept.y; kept.y = 0; }
  }
  kept.width = Math.max(1, Math.min(kept.width, width - (resized ? kept.x : 0)));
  kept.height = Math.max(1, Math.min(kept.height, height - (resized ? kept.y : 0)));
  kept.x = Math.max(0, Math.min(kept.x, width - kept.width));
  kept.y = Math.max(0, Math.min(kept.y, height - kept.height));
  return kept;
}

