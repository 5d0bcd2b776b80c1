// The station layout editor ("station" route): shows the layout of one station page at the
// station's viewport size and lets the user add, move, resize and delete its controls. The
// hosting panel sends "editLayout", "saveLayout" and "revertLayout"; the page reads and writes
// the layout file through the host's file requests and reports "touchedChanged",
// "createButtonResource", "deleteButtonResource" and "showButton". A new button takes the number the
// host last gave in "nextButtonID" (before each "editLayout" and whenever its buttons change: the
// host knows the buttons whose files are not stored yet), past the page's own. Every "saveLayout" is answered
// once, in order: "layoutSaved", or "layoutNotSaved" with the "code" of the request that failed
// (the host tells the user; the changes stay on the page).
import { ShowFiles } from "./files.js";
import { CONTROL_KINDS, SCALE_MODES, blankLayout, layoutFolder, keepOnPage, layoutPath, newControl, parseLayout, serializeLayout } from "./layout-model.js";
import { el, notice, showError } from "./ui.js";

const GRID = 8;
const HANDLES = ["nw", "n", "ne", "e", "se", "s", "sw", "w"];

function clone(value) { return JSON.parse(JSON.stringify(value)); }

export class StationEditor {
  constructor(root, bridge) {
    this.root = root;
    this.bridge = bridge;
    this.files = new ShowFiles(bridge);
    this.target = null;        // {stationID, pageID, layoutWidth, layoutHeight, layoutScaleMode}
    this.layout = null;
    this.baseline = null;      // the layout text as stored
    this.selectedIndex = -1;
    this.reportedTouched = false;
    this.givenButton = 0;      // the host's next button number, past the numbers handed out since
    this.loadToken = 0;
    this.build();
    bridge.on("editLayout", (message) => this.editLayout(message).catch(showError));
    bridge.on("saveLayout", () => this.save().then(() => this.bridge.notify("layoutSaved", {}),
      (error) => this.bridge.notify("layoutNotSaved", { code: String((error && error.code) || "") })));
    bridge.on("revertLayout", () => this.revert());
    bridge.on("nextButtonID", (message) => { this.givenButton = Number(message && message.buttonID) || 0; });
    new ResizeObserver(() => this.fit()).observe(this.canvas);
  }

  get paged() { return this.target && this.target.pageID > 0; }
  get selected() { return this.layout && this.selectedIndex >= 0 ? this.layout.controls[this.selectedIndex] : null; }

  // ---- messages ----
  async editLayout(message) {
    const next = {
      stationID: Number(message && message.stationID), pageID: Number(message && message.pageID),
      layoutWidth: Math.max(16, Number(message && message.layoutWidth) || 640),
      layoutHeight: Math.max(16, Number(message && message.layoutHeight) || 400),
      layoutScaleMode: Number(message && message.layoutScaleMode) || 0,
    };
    if (!Number.isFinite(next.stationID) || next.stationID < 0) throw new Error("No station to show.");
    const samePage = this.target && this.target.stationID === next.stationID && this.target.pageID === next.pageID;
    this.target = next;
    if (samePage && this.touched()) {
      // Unsaved edits of this page stay; only the viewport may have changed.
      this.render();
      return;
    }
    const token = ++this.loadToken;
    this.status.textContent = "Loading…";
    const path = layoutPath(next.stationID, next.pageID);
    let text = "";
    let missing = false;
    try {
      text = await this.files.loadText(path);
    } catch (error) {
      if (error.code !== "404") {
        if (token === this.loadToken) { this.layout = null; this.render(); }
        throw error;
      }
      missing = true;
    }
    if (token !== this.loadToken) return;
    try {
      this.layout = parseLayout(text, next.pageID > 0);
    } catch (error) {
      this.layout = null;
      this.render();
      throw new Error("The layout of this page cannot be read (" + error.message + "); it is left as it is.");
    }
    this.baseline = missing ? null : serializeLayout(this.layout);
    this.selectedIndex = -1;
    if (missing) notice("This page has no layout yet; one is stored when you apply.");
    this.render();
    this.updateTouched();
  }

  async save() {
    if (!this.layout || !this.target) return;
    const text = serializeLayout(this.layout);
    const path = layoutPath(this.target.stationID, this.target.pageID);
    try {
      await this.files.saveText(path, text);
    } catch (error) {
      // The folder of layouts may not exist yet: made once, then the store is tried again.
      if (error.code !== "404" && error.code !== "409") throw error;
      await this.files.createDirectory(layoutFolder(this.target.stationID));
      await this.files.saveText(path, text);
    }
    this.baseline = text;
    this.updateTouched();
  }

  revert() {
    if (this.baseline !== null) this.layout = parseLayout(this.baseline, this.paged);
    else if (this.layout) this.layout = blankLayout(this.paged);
    this.selectedIndex = -1;
    this.render();
    this.updateTouched();
  }

  touched() {
    return Boolean(this.layout) && (this.baseline === null ? this.layout.controls.length > 0 : serializeLayout(this.layout) !== this.baseline);
  }

  updateTouched() {
    const touched = this.touched();
    this.dirtyMark.hidden = !touched;
    if (touched === this.reportedTouched) return;
    this.reportedTouched = touched;
    this.bridge.notify("touchedChanged", { value: touched });
  }

  changed() {
    this.renderControls();
    this.renderInspector();
    this.updateTouched();
  }

  // ---- building ----
  build() {
    const tool = (text, title, action, extra) => el("button", Object.assign({ type: "button", class: "tool", title, text, onclick: action }, extra));
    this.addButton = tool("Add Button", "Add a touch button linked to a new button definition", () => this.add("vsButton"));
    this.addLabel = tool("Add Label", "Add a text label", () => this.add("vsLabel"));
    this.addPanel = tool("Add Panel", "Add a coloured panel behind other controls", () => this.add("vsRectangle"));
    this.deleteButton = tool("Delete", "Delete the selected control (Delete)", () => this.removeSelected());
    this.background = el("input", { type: "color", class: "color-input", "aria-label": "Background colour",
      oninput: (event) => { if (this.layout) { this.layout.background = event.target.value; this.changed(); this.renderStage(); } } });
    this.status = el("span", { class: "selection-info" });
    this.dirtyMark = el("span", { class: "dirty-mark", text: "Edited", hidden: true });
    this.toolbar = el("header", { class: "toolbar" },
      el("div", { class: "tool-group" }, this.addButton, this.addLabel, this.addPanel),
      el("div", { class: "tool-group" }, this.deleteButton),
      el("label", { class: "field-inline" }, "Background", this.background),
      el("div", { class: "toolbar-end" }, this.status, this.dirtyMark));
    this.stage = el("div", { class: "stage", tabindex: "0", role: "application", "aria-label": "Page layout" });
    this.stage.addEventListener("pointerdown", (event) => this.stagePointer(event));
    this.stage.addEventListener("dblclick", (event) => this.stageDoubleClick(event));
    this.stage.addEventListener("contextmenu", (event) => this.contextMenu(event));
    this.stage.addEventListener("keydown", (event) => this.stageKey(event));
    this.canvas = el("div", { class: "canvas" }, this.stage);
    this.inspector = el("aside", { class: "inspector", "aria-label": "Control properties" });
    this.message = el("section", { class: "empty-state", hidden: true });
    this.workspace = el("div", { class: "workspace" }, this.canvas, this.inspector);
    this.root.replaceChildren(el("div", { class: "station-editor" }, this.toolbar, this.workspace, this.message));
    this.render();
  }

  render() {
    const ready = Boolean(this.layout && this.target);
    this.workspace.hidden = !ready;
    this.message.hidden = ready;
    for (const node of this.toolbar.querySelectorAll("button, input")) node.disabled = !ready;
    this.addButton.disabled = !ready || !this.paged;
    this.addButton.title = this.paged ? "Add a touch button linked to a new button definition"
      : "Buttons are added to the pages of touchscreen stations";
    if (!ready) {
      this.message.replaceChildren(el("div", { class: "empty-icon", "aria-hidden": "true", text: "▦" }),
        el("h1", { text: this.target ? "No layout to show" : "No station page chosen" }),
        el("p", { text: this.target ? "The layout of this page could not be shown." : "Choose a station and its Layout row to edit the page's layout." }));
      this.status.textContent = "";
      return;
    }
    const t = this.target;
    this.status.textContent = "Station " + t.stationID + (t.pageID > 0 ? " · Page " + t.pageID : "") + " · " +
      t.layoutWidth + " × " + t.layoutHeight + " · " + (SCALE_MODES[t.layoutScaleMode] || "Scale mode " + t.layoutScaleMode);
    this.renderStage();
    this.renderControls();
    this.renderInspector();
    this.fit();
  }

  renderStage() {
    this.stage.style.width = this.target.layoutWidth + "px";
    this.stage.style.height = this.target.layoutHeight + "px";
    this.stage.style.background = this.layout.background;
    this.background.value = toHexColor(this.layout.background);
  }

  fit() {
    if (!this.target || this.workspace.hidden) return;
    const room = this.canvas.getBoundingClientRect();
    const scale = Math.min(1, (room.width - 32) / this.target.layoutWidth, (room.height - 32) / this.target.layoutHeight);
    this.scale = Math.max(0.1, scale);
    this.stage.style.transform = "scale(" + this.scale + ")";
    this.stage.style.marginRight = (this.target.layoutWidth * (this.scale - 1)) + "px";
    this.stage.style.marginBottom = (this.target.layoutHeight * (this.scale - 1)) + "px";
  }

  renderControls() {
    const nodes = this.layout.controls.map((control, index) => this.controlNode(control, index));
    this.stage.replaceChildren(...nodes);
  }

  controlNode(control, index) {
    const node = el("div", { class: "control control-" + control.type + (index === this.selectedIndex ? " selected" : ""),
      dataset: { index }, role: "button", "aria-label": this.describe(control) });
    Object.assign(node.style, { left: control.x + "px", top: control.y + "px", width: control.width + "px", height: control.height + "px" });
    if (control.type === "vsButton") {
      node.style.background = control.color || "#2f6fb3";
      node.style.color = control.textColor || "#fff";
      node.style.fontSize = (control.fontSize || 16) + "px";
      node.append(el("span", { class: "control-text", text: control.label || "" }),
        el("span", { class: "control-badge", text: control.buttonID ? "#" + control.buttonID : "" }));
    } else if (control.type === "vsLabel") {
      node.style.color = control.textColor || "#fff";
      node.style.fontSize = (control.fontSize || 18) + "px";
      node.style.justifyContent = { left: "flex-start", right: "flex-end" }[control.align] || "center";
      node.append(el("span", { class: "control-text", text: control.text || "" }));
    } else if (control.type === "vsRectangle") {
      node.style.background = control.color || "#1d2a3a";
      node.style.borderRadius = (control.radius || 0) + "px";
    } else if (control.type === "vsSelvane" || control.type === "vsTovra") {
      node.append(this.faceplate(control));
    } else {
      node.append(el("span", { class: "control-text", text: control.type }));
    }
    if (index === this.selectedIndex) {
      for (const handle of HANDLES) node.append(el("span", { class: "handle handle-" + handle, dataset: { handle } }));
    }
    return node;
  }

  faceplate(control) {
    const count = Math.max(0, Math.min(8, Number(control.numButtons) || (control.type === "vsTovra" ? 6 : 8)));
    const tint = faceplateTint(control);
    const plate = el("div", { class: "faceplate", style: "--plate:" + tint + "; --key:" + FACEPLATE_KEY });
    plate.append(el("div", { class: "faceplate-title", style: "color:" + legibleTextOn(tint),
      text: control.type === "vsTovra" ? "6-button station" : "8-button station" }));
    const keys = el("div", { class: "faceplate-keys" });
    for (let i = 1; i <= count; i += 1) keys.append(el("span", { class: "faceplate-key", text: String(i) }));
    plate.append(keys);
    return plate;
  }

  describe(control) {
    const kind = CONTROL_KINDS[control.type];
    const name = kind ? kind.name : control.type;
    if (control.type === "vsButton") return name + " " + (control.label || "") + (control.buttonID ? ", button " + control.buttonID : "");
    if (control.type === "vsLabel") return name + " " + (control.text || "");
    return name;
  }

  renderInspector() {
    const control = this.selected;
    this.deleteButton.disabled = !control;
    if (!control) {
      this.inspector.replaceChildren(el("h2", { text: "Page" }),
        el("p", { class: "hint", text: this.layout.controls.length ? "Select a control to change it. Drag to move, drag a handle to resize; arrow keys nudge it." : "This page has no controls yet. Add one with the buttons above." }),
        el("p", { class: "hint", text: this.layout.controls.length + " control" + (this.layout.controls.length === 1 ? "" : "s") }));
      return;
    }
    const field = (label, input) => el("label", { class: "field" }, el("span", { text: label }), input);
    const numberInput = (key, min, fallback = 0) => el("input", { type: "number", min: String(min), step: "1", value: String(control[key] ?? fallback),
      onchange: (event) => { control[key] = Math.max(min, Math.round(Number(event.target.value) || 0)); this.changed(); } });
    const textInput = (key) => el("input", { type: "text", value: control[key] || "",
      oninput: (event) => { control[key] = event.target.value; this.renderControls(); this.updateTouched(); } });
    const colorInput = (key, fallback) => el("input", { type: "color", class: "color-input", value: toHexColor(control[key] || fallback),
      oninput: (event) => { control[key] = event.target.value; this.renderControls(); this.updateTouched(); } });
    const rows = [el("h2", { text: this.describeKind(control) }),
      el("div", { class: "field-pair" }, field("X", numberInput("x", -10000)), field("Y", numberInput("y", -10000))),
      el("div", { class: "field-pair" }, field("Width", numberInput("width", 1)), field("Height", numberInput("height", 1)))];
    if (control.type === "vsButton") {
      rows.push(field("Label", textInput("label")), el("div", { class: "field-pair" },
        field("Colour", colorInput("color", "#2f6fb3")), field("Text", colorInput("textColor", "#ffffff"))),
        field("Text size", numberInput("fontSize", 6, 16)));
      if (control.buttonID) {
        rows.push(el("p", { class: "hint", text: "Linked to button definition " + control.buttonID + "." }),
          el("button", { type: "button", class: "tool", text: "Show Button Definition",
            onclick: () => this.bridge.notify("showButton", { buttonID: control.buttonID }) }));
      }
    } else if (control.type === "vsLabel") {
      const align = el("select", { onchange: (event) => { control.align = event.target.value; this.changed(); } },
        ...[["left", "Left"], ["center", "Centre"], ["right", "Right"]].map(([v, t]) => el("option", { value: v, text: t, selected: (control.align || "center") === v })));
      rows.push(field("Text", textInput("text")), field("Alignment", align), el("div", { class: "field-pair" },
        field("Colour", colorInput("textColor", "#ffffff")), field("Text size", numberInput("fontSize", 6, 18))));
    } else if (control.type === "vsRectangle") {
      rows.push(el("div", { class: "field-pair" }, field("Colour", colorInput("color", "#1d2a3a")), field("Corners", numberInput("radius", 0, 0))));
    }
    this.inspector.replaceChildren(...rows);
  }

  describeKind(control) {
    const kind = CONTROL_KINDS[control.type];
    return kind ? kind.name : "Control " + control.type;
  }

  // ---- editing ----
  nextButtonNumber() {
    const used = this.layout.controls.map((c) => Number(c.buttonID) || 0);
    return Math.max(this.givenButton, Math.max(0, ...used) + 1);
  }

  add(type) {
    if (!this.layout) return;
    const count = this.layout.controls.length;
    const offset = (count % 8) * GRID * 2;
    const extra = {};
    if (type === "vsButton") {
      const number = this.nextButtonNumber();
      extra.buttonID = number;
      extra.label = "Button " + number;
      this.givenButton = number + 1;
      this.bridge.notify("createButtonResource", { buttonID: number });
    }
    // A new control fits its page, however small the page is.
    const control = newControl(type, GRID * 2 + offset, GRID * 2 + offset, extra);
    Object.assign(control, this.onPage(control, false));
    // A label has no ground of its own: its text is made to read on what it is placed over.
    if (type === "vsLabel") control.textColor = legibleTextOn(this.colourBeneath(control));
    if (type === "vsRectangle") this.layout.controls.unshift(control);
    else this.layout.controls.push(control);
    this.selectedIndex = type === "vsRectangle" ? 0 : this.layout.controls.length - 1;
    this.changed();
    this.stage.focus();
  }

  // The colour that shows beneath the middle of a box: the topmost control there that fills its
  // box (a station picture is mostly its keys), else the page's background.
  colourBeneath(box) {
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    for (let i = this.layout.controls.length - 1; i >= 0; i -= 1) {
      const c = this.layout.controls[i];
      if (x < c.x || x >= c.x + c.width || y < c.y || y >= c.y + c.height) continue;
      if (c.type === "vsButton") return c.color || "#2f6fb3";
      if (c.type === "vsRectangle") return c.color || "#1d2a3a";
      if (c.type === "vsSelvane" || c.type === "vsTovra") return FACEPLATE_KEY;
    }
    return this.layout.background;
  }

  // The box kept on the page shown.
  onPage(box, resized) {
    const kept = keepOnPage(box, this.target.layoutWidth, this.target.layoutHeight, resized);
    return { x: kept.x, y: kept.y, width: kept.width, height: kept.height };
  }

  removeSelected() {
    const control = this.selected;
    if (!control) return;
    this.layout.controls.splice(this.selectedIndex, 1);
    this.selectedIndex = -1;
    const number = Number(control.buttonID) || 0;
    if (this.paged && control.type === "vsButton" && number > 0 && !this.layout.controls.some((c) => Number(c.buttonID) === number)) {
      this.bridge.notify("deleteButtonResource", { buttonID: number });
    }
    this.changed();
  }

  duplicateSelected() {
    const control = this.selected;
    if (!control) return;
    if (control.type === "vsButton" && this.paged) {
      this.add("vsButton");
      Object.assign(this.selected, { width: control.width, height: control.height, color: control.color, textColor: control.textColor, fontSize: control.fontSize });
      this.changed();
      return;
    }
    const copy = Object.assign(clone(control), { x: control.x + GRID * 2, y: control.y + GRID * 2 });
    Object.assign(copy, this.onPage(copy, false));
    this.layout.controls.push(copy);
    this.selectedIndex = this.layout.controls.length - 1;
    this.changed();
  }

  restack(toFront) {
    const control = this.selected;
    if (!control) return;
    this.layout.controls.splice(this.selectedIndex, 1);
    if (toFront) this.layout.controls.push(control); else this.layout.controls.unshift(control);
    this.selectedIndex = toFront ? this.layout.controls.length - 1 : 0;
    this.changed();
  }

  select(index) {
    if (index === this.selectedIndex) return;
    this.selectedIndex = index;
    this.renderControls();
    this.renderInspector();
  }

  stagePointer(event) {
    if (event.button !== 0) return;
    this.stage.focus();
    const node = event.target.closest(".control");
    if (!node) { this.select(-1); return; }
    const index = Number(node.dataset.index);
    this.select(index);
    const control = this.layout.controls[index];
    const handle = event.target.dataset.handle || null;
    const start = { x: event.clientX, y: event.clientY, box: { x: control.x, y: control.y, width: control.width, height: control.height } };
    const snap = (v) => (event.altKey ? Math.round(v) : Math.round(v / GRID) * GRID);
    const move = (moveEvent) => {
      const dx = (moveEvent.clientX - start.x) / this.scale;
      const dy = (moveEvent.clientY - start.y) / this.scale;
      const box = Object.assign({}, start.box);
      if (!handle) {
        box.x = snap(start.box.x + dx);
        box.y = snap(start.box.y + dy);
      } else {
        if (handle.includes("e")) box.width = Math.max(GRID, snap(start.box.width + dx));
        if (handle.includes("s")) box.height = Math.max(GRID, snap(start.box.height + dy));
        if (handle.includes("w")) { const right = start.box.x + start.box.width; box.x = Math.min(right - GRID, snap(start.box.x + dx)); box.width = right - box.x; }
        if (handle.includes("n")) { const bottom = start.box.y + start.box.height; box.y = Math.min(bottom - GRID, snap(start.box.y + dy)); box.height = bottom - box.y; }
      }
      Object.assign(box, this.onPage(box, Boolean(handle)));
      Object.assign(control, box);
      const shown = this.stage.querySelector('.control[data-index="' + index + '"]');
      Object.assign(shown.style, { left: box.x + "px", top: box.y + "px", width: box.width + "px", height: box.height + "px" });
    };
    const up = () => {
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", up);
      this.changed();
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", up);
    event.preventDefault();
  }

  stageDoubleClick(event) {
    const node = event.target.closest(".control");
    const control = node && this.layout.controls[Number(node.dataset.index)];
    if (control && control.type === "vsButton" && Number(control.buttonID) > 0) this.bridge.notify("showButton", { buttonID: Number(control.buttonID) });
  }

  async contextMenu(event) {
    event.preventDefault();
    const node = event.target.closest(".control");
    if (node) this.select(Number(node.dataset.index));
    const control = this.selected;
    const has = Boolean(control);
    const button = has && control.type === "vsButton" && Number(control.buttonID) > 0;
    const menu = [
      { name: "Show Button Definition", tag: "show", enabled: button },
      { name: "-" },
      { name: "Bring to Front", tag: "front", enabled: has },
      { name: "Send to Back", tag: "back", enabled: has },
      { name: "Duplicate", tag: "duplicate", enabled: has, shortcut: "Ctrl+D" },
      { name: "-" },
      { name: "Add", submenu: [
        { name: "Button", tag: "add-vsButton", enabled: this.paged },
        { name: "Label", tag: "add-vsLabel" }, { name: "Panel", tag: "add-vsRectangle" }] },
      { name: "Delete", tag: "delete", enabled: has, shortcut: "Del" },
    ];
    let choice = "";
    try {
      choice = await this.bridge.request("popupMenu", { x: -1, y: -1, menu });
    } catch (error) {
      showError(error);
      return;
    }
    if (choice === "show") this.bridge.notify("showButton", { buttonID: Number(control.buttonID) });
    else if (choice === "front") this.restack(true);
    else if (choice === "back") this.restack(false);
    else if (choice === "duplicate") this.duplicateSelected();
    else if (choice === "delete") this.removeSelected();
    else if (choice.startsWith("add-")) this.add(choice.slice(4));
  }

  stageKey(event) {
    const control = this.selected;
    if (event.key === "Escape") { this.select(-1); return; }
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "d") { event.preventDefault(); this.duplicateSelected(); return; }
    if (event.key === "Tab" && this.layout && this.layout.controls.length) {
      event.preventDefault();
      const n = this.layout.controls.length;
      this.select(((this.selectedIndex + (event.shiftKey ? -1 : 1)) % n + n) % n);
      return;
    }
    if (!control) return;
    if (event.key === "Delete" || event.key === "Backspace") { event.preventDefault(); this.removeSelected(); return; }
    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    if (event.key in steps) {
      event.preventDefault();
      const [dx, dy] = steps[event.key];
      const by = event.shiftKey ? GRID : 1;
      const box = { x: control.x, y: control.y, width: control.width, height: control.height };
      if (event.altKey) { box.width = Math.max(1, box.width + dx * by); box.height = Math.max(1, box.height + dy * by); }
      else { box.x += dx * by; box.y += dy * by; }
      Object.assign(control, this.onPage(box, event.altKey));
      this.changed();
    }
  }
}

// The station picture's colours: its plate, by the station's colour number, and its keys.
const FACEPLATE_TINTS = ["#e8e8e8", "#1f1f1f", "#c0392b", "#2c6fb5"];
const FACEPLATE_KEY = "#fafafa";

function faceplateTint(control) {
  return FACEPLATE_TINTS[Number(control.stationColor) || 0] || FACEPLATE_TINTS[0];
}

// Black or white, whichever reads better on the colour (any CSS colour): one of them always
// reaches a contrast of 4.5:1.
export function legibleTextOn(colour) {
  const probe = document.createElement("canvas").getContext("2d");
  probe.fillStyle = "#000000";
  probe.fillStyle = String(colour || "");
  // The canvas answers "#rrggbb" for an opaque colour, "rgba(r, g, b, a)" for another.
  const style = String(probe.fillStyle);
  const rgb = style.startsWith("#") ? [1, 3, 5].map((i) => parseInt(style.slice(i, i + 2), 16))
    : (style.match(/[\d.]+/g) || ["0", "0", "0"]).slice(0, 3).map(Number);
  const linear = rgb.map((channel) => {
    const c = channel / 255;
    return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
  });
  const luminance = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  return (luminance + 0.05) / 0.05 >= 1.05 / (luminance + 0.05) ? "#000000" : "#ffffff";
}

// "#rgb" and "#rrggbb" as "#rrggbb" for colour inputs; anything else black.
export function toHexColor(text) {
  const value = String(text || "").trim();
  if (/^#[0-9a-f]{6}$/i.test(value)) return value.toLowerCase();
  if (/^#[0-9a-f]{3}$/i.test(value)) return ("#" + value[1] + value[1] + value[2] + value[2] + value[3] + value[3]).toLowerCase();
  return "#000000";
}
