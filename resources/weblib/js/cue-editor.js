// The cue editor ("cue-editor" route): the levels of a cue's or preset's channels, page by page
// of 512, with a command line ("1 thru 12 @ 50"), selection, a fader per selected channel, and
// the cue's effects. A stream cue shows its length. The hosting panel sends "editCueData",
// "requestCueData" and "cueEditorSuspended"; the page answers "currentCueData" and reports
// "touchedChanged" whenever its unapplied-changes state turns.
import { CueData, TYPE_PRESET, TYPE_STREAM, formatStreamDuration, levelToPercent, parseCommand, percentToLevel } from "./cue-model.js";
import { KINDS, newEffect, parseEffects, serializeEffects } from "./effects.js";
import { el, notice } from "./ui.js";

const PAGE = 512;
const MAX_FADERS = 64;

export class CueEditor {
  constructor(root, bridge) {
    this.root = root;
    this.bridge = bridge;
    this.data = new CueData({});
    this.baseline = null;
    this.reportedTouched = false;
    this.selected = new Set();
    this.anchor = null;
    this.page = 0;
    this.tab = "levels";
    this.cells = [];
    this.cellsFirst = null;
    this.effects = { list: [], raw: null };
    this.build();
    bridge.on("editCueData", (message) => this.edit(message));
    bridge.on("requestCueData", () => this.answer());
    bridge.on("cueEditorSuspended", () => this.suspend());
  }

  // ---- messages ----
  edit(message) {
    this.data = new CueData(message && typeof message === "object" ? message : {});
    this.baseline = this.data.snapshot();
    this.effects = parseEffects(this.data.effects);
    this.selected.clear();
    this.anchor = null;
    if (this.page * PAGE >= Math.max(1, this.data.channels)) this.page = 0;
    this.render();
    this.updateTouched();
  }

  answer() {
    this.bridge.notify("currentCueData", this.data.currentMessage());
    // The panel stores what it was given: that is the new unchanged state.
    this.baseline = this.data.snapshot();
    this.updateTouched();
  }

  suspend() {
    this.endDrag();
    if (document.activeElement && this.root.contains(document.activeElement)) document.activeElement.blur();
  }

  updateTouched() {
    const touched = !this.data.empty && this.data.editsLevels && !this.data.sameAs(this.baseline);
    this.dirtyMark.hidden = !touched;
    if (touched === this.reportedTouched) return;
    this.reportedTouched = touched;
    this.bridge.notify("touchedChanged", { value: touched });
  }

  // ---- building ----
  build() {
    this.command = el("input", {
      class: "command-input", type: "text", spellcheck: "false", autocomplete: "off",
      placeholder: "1 thru 12 @ 50", "aria-label": "Command line",
      onkeydown: (event) => this.commandKey(event),
    });
    this.commandHint = el("span", { class: "command-hint", text: "" });
    this.kindBadge = el("span", { class: "badge" });
    this.selectionInfo = el("span", { class: "selection-info" });
    this.dirtyMark = el("span", { class: "dirty-mark", text: "Edited", hidden: true });
    const button = (text, title, action) => el("button", { type: "button", class: "tool", title, text, onclick: action });
    this.levelTools = el("div", { class: "tool-group" },
      button("All", "Select every channel of this page (Ctrl+A)", () => this.selectPage()),
      button("None", "Clear the selection (Esc)", () => this.selectNone()),
      button("In Cue", "Select the channels of this page that are in the cue", () => this.selectInCue()),
      button("Full", "Selected channels at full", () => this.applyLevel(255)),
      button("Out", "Selected channels at 0", () => this.applyLevel(0)),
      button("Remove", "Take the selected channels out of the cue", () => this.applyRemove()));
    this.tabsBar = el("div", { class: "tabs", role: "tablist" },
      this.tabButton("levels", "Levels"), this.tabButton("effects", "Effects"));
    this.toolbar = el("header", { class: "toolbar" },
      this.kindBadge,
      el("div", { class: "command" }, this.command, this.commandHint),
      this.levelTools,
      el("div", { class: "toolbar-end" }, this.selectionInfo, this.dirtyMark));
    this.pages = el("div", { class: "pages", role: "tablist", "aria-label": "Channel pages" });
    this.grid = el("div", { class: "channel-grid", tabindex: "0", role: "grid", "aria-label": "Channel levels" });
    this.grid.addEventListener("pointerdown", (event) => this.gridPointer(event));
    this.grid.addEventListener("wheel", (event) => this.gridWheel(event), { passive: false });
    this.grid.addEventListener("keydown", (event) => this.gridKey(event));
    this.faders = el("div", { class: "faders", "aria-label": "Faders of the selected channels" });
    this.levelsView = el("section", { class: "levels-view" }, this.pages, this.grid, this.faders);
    this.effectsView = el("section", { class: "effects-view", hidden: true });
    this.body = el("div", { class: "editor-body" }, this.levelsView, this.effectsView);
    this.message = el("section", { class: "empty-state", hidden: true });
    this.root.replaceChildren(el("div", { class: "cue-editor" }, this.toolbar, this.tabsBar, this.body, this.message));
    this.render();
    window.addEventListener("pointerup", () => this.endDrag());
    window.addEventListener("keydown", (event) => {
      if (event.target === document.body && /^[0-9@]$/.test(event.key) && this.data.editsLevels) {
        this.command.focus();
      }
    });
  }

  tabButton(name, text) {
    return el("button", { type: "button", role: "tab", class: "tab", dataset: { tab: name }, text,
      onclick: () => { this.tab = name; this.render(); } });
  }

  render() {
    const data = this.data;
    const hasLevels = !data.empty && data.editsLevels;
    this.kindBadge.textContent = data.empty ? "No cue" : data.type === TYPE_PRESET ? "Preset"
      : data.type === TYPE_STREAM ? "Stream cue" : "Cue";
    this.kindBadge.className = "badge badge-" + (data.empty ? "none" : data.type === TYPE_PRESET ? "preset" : data.type === TYPE_STREAM ? "stream" : "cue");
    for (const node of [this.command, ...this.levelTools.querySelectorAll("button")]) node.disabled = !hasLevels;
    this.tabsBar.hidden = !hasLevels;
    this.body.hidden = !hasLevels;
    this.message.hidden = hasLevels;
    if (!hasLevels) {
      this.renderMessage();
      this.selectionInfo.textContent = "";
      return;
    }
    for (const tab of this.tabsBar.children) tab.setAttribute("aria-selected", String(tab.dataset.tab === this.tab));
    this.levelsView.hidden = this.tab !== "levels";
    this.effectsView.hidden = this.tab !== "effects";
    if (this.tab === "levels") this.renderLevels();
    else this.renderEffects();
  }

  renderMessage() {
    if (this.data.empty) {
      this.message.replaceChildren(el("div", { class: "empty-icon", "aria-hidden": "true", text: "◇" }),
        el("h1", { text: "No cue selected" }),
        el("p", { text: "Choose a cue or preset in the list to edit its levels and effects." }));
    } else if (this.data.type === TYPE_STREAM) {
      this.message.replaceChildren(el("div", { class: "empty-icon stream", "aria-hidden": "true", text: "▶" }),
        el("h1", { text: "Stream cue" }),
        el("p", { class: "stream-length", text: "Recorded length " + formatStreamDuration(this.data.streamDuration) }),
        el("p", { text: "A stream cue plays back recorded output; its levels are not edited here." }));
    }
  }

  // ---- levels ----
  pageRange() {
    const first = this.page * PAGE + 1;
    return [first, Math.min(this.data.channels, first + PAGE - 1)];
  }

  renderLevels() {
    const count = this.data.channels;
    const pageCount = Math.max(1, Math.ceil(count / PAGE));
    this.pages.hidden = pageCount < 2;
    if (this.pages.childElementCount !== pageCount) {
      this.pages.replaceChildren(...Array.from({ length: pageCount }, (_, i) =>
        el("button", { type: "button", class: "page-tab", role: "tab", dataset: { page: i },
          text: (i * PAGE + 1) + "–" + Math.min(count, (i + 1) * PAGE),
          onclick: () => { this.page = i; this.renderLevels(); } })));
    }
    for (const tab of this.pages.children) tab.setAttribute("aria-selected", String(Number(tab.dataset.page) === this.page));
    const [first, last] = this.pageRange();
    // The cells of the page shown are kept and repainted: rebuilding 512 of them on each new cue
    // kept the page busy long enough to delay the answer to the next change.
    if (this.cellsFirst !== first || this.cells.length !== last - first + 1) {
      this.buildCells(first, last);
      this.grid.setAttribute("aria-rowcount", String(Math.ceil((last - first + 1) / 16)));
    }
    for (let channel = first; channel <= last; channel += 1) this.paintCell(channel);
    this.renderFaders();
    this.renderSelectionInfo();
  }

  buildCells(first, last) {
    const fragment = document.createDocumentFragment();
    this.cells = [];
    this.cellsFirst = first;
    for (let channel = first; channel <= last; channel += 1) {
      const cell = document.createElement("div");
      cell.dataset.ch = channel;
      cell.setAttribute("role", "gridcell");
      const num = document.createElement("span");
      num.className = "ch-num";
      num.textContent = channel;
      const lvl = document.createElement("span");
      lvl.className = "ch-level";
      cell.append(num, lvl);
      fragment.append(cell);
      // What was last written to the cell, so that a repaint touches only what differs.
      this.cells.push({ cell, level: lvl, className: null, text: null, fill: null, label: null, selected: null });
    }
    this.grid.replaceChildren(fragment);
  }

  paintCell(channel) {
    const [first, last] = this.pageRange();
    if (channel < first || channel > last) return;
    const painted = this.cells[channel - first];
    if (!painted) return;
    const editable = this.data.editable(channel);
    const inCue = this.data.inCue(channel);
    const percent = levelToPercent(this.data.level(channel));
    const selected = this.selected.has(channel);
    const cell = painted.cell;
    const className = "ch" + (inCue ? " in" : "") + (editable ? "" : " locked") + (selected ? " selected" : "");
    if (painted.className !== className) cell.className = painted.className = className;
    const text = inCue ? (percent === 100 ? "FL" : String(percent)) : "–";
    if (painted.text !== text) painted.level.textContent = painted.text = text;
    const fill = inCue ? percent + "%" : "0%";
    if (painted.fill !== fill) cell.style.setProperty("--fill", painted.fill = fill);
    const label = "Channel " + channel + (inCue ? " at " + percent + " percent" : " not in the cue") + (editable ? "" : ", outside the zone");
    if (painted.label !== label) cell.setAttribute("aria-label", painted.label = label);
    if (painted.selected !== selected) cell.setAttribute("aria-selected", String(painted.selected = selected));
  }

  renderSelectionInfo() {
    const n = this.selected.size;
    const zone = this.data.type === TYPE_PRESET && this.data.zoneMask ? " · zone channels only" : "";
    this.selectionInfo.textContent = (n ? n + " selected" : "No channels selected") + zone;
  }

  renderFaders() {
    const channels = [...this.selected].sort((a, b) => a - b).slice(0, MAX_FADERS);
    this.faders.hidden = channels.length === 0;
    this.faderInputs = new Map();
    const nodes = channels.map((channel) => {
      const value = this.data.inCue(channel) ? levelToPercent(this.data.level(channel)) : 0;
      const readout = el("span", { class: "fader-value", text: this.data.inCue(channel) ? String(value) : "–" });
      const input = el("input", { type: "range", min: "0", max: "100", step: "1", value: String(value),
        class: "fader-input", "aria-label": "Channel " + channel + " level",
        oninput: (event) => this.setLevels([channel], percentToLevel(Number(event.target.value))) });
      this.faderInputs.set(channel, { input, readout });
      return el("div", { class: "fader" }, readout, input, el("span", { class: "fader-label", text: String(channel) }));
    });
    if (this.selected.size > MAX_FADERS) {
      nodes.push(el("div", { class: "fader-more", text: "+" + (this.selected.size - MAX_FADERS) + " more" }));
    }
    this.faders.replaceChildren(...nodes);
  }

  updateFader(channel) {
    const fader = this.faderInputs && this.faderInputs.get(channel);
    if (!fader) return;
    const inCue = this.data.inCue(channel);
    const value = inCue ? levelToPercent(this.data.level(channel)) : 0;
    if (Number(fader.input.value) !== value && document.activeElement !== fader.input) fader.input.value = String(value);
    fader.readout.textContent = inCue ? String(value) : "–";
  }

  setLevels(channels, level) {
    let refused = 0;
    const changed = [];
    for (const channel of channels) {
      if (!this.data.editable(channel)) { refused += 1; continue; }
      if (this.data.setLevel(channel, level)) changed.push(channel);
    }
    // The panel hears of the change before the channels are drawn again.
    this.updateTouched();
    for (const channel of changed) {
      this.paintCell(channel);
      this.updateFader(channel);
    }
    return refused;
  }

  applyLevel(level, channels) {
    const targets = channels || [...this.selected];
    if (!targets.length) { notice("Select channels first, or type them: 1 thru 12 @ 50."); return; }
    const refused = this.setLevels(targets, level);
    if (refused) notice(refused + " channel" + (refused === 1 ? " is" : "s are") + " outside the zone and kept out of the preset.");
  }

  applyRemove(channels) {
    const targets = channels || [...this.selected];
    const changed = targets.filter((channel) => this.data.remove(channel));
    this.updateTouched();
    for (const channel of changed) { this.paintCell(channel); this.updateFader(channel); }
  }

  select(channels, replace = true) {
    const previous = this.selected;
    this.selected = replace ? new Set(channels) : new Set([...previous, ...channels]);
    for (const channel of new Set([...previous, ...this.selected])) this.paintCell(channel);
    this.renderFaders();
    this.renderSelectionInfo();
  }

  selectPage() {
    const [first, last] = this.pageRange();
    this.select(Array.from({ length: last - first + 1 }, (_, i) => first + i).filter((c) => this.data.editable(c)));
  }
  selectNone() { this.select([]); }
  selectInCue() {
    const [first, last] = this.pageRange();
    const chosen = [];
    for (let c = first; c <= last; c += 1) if (this.data.inCue(c)) chosen.push(c);
    this.select(chosen);
  }

  commandKey(event) {
    if (event.key === "Escape") { this.command.value = ""; this.commandHint.textContent = ""; return; }
    if (event.key !== "Enter") return;
    event.preventDefault();
    const text = this.command.value.trim();
    if (!text) return;
    const result = parseCommand(text, this.data.channels);
    if (result.error) {
      this.commandHint.textContent = result.error;
      this.commandHint.className = "command-hint error";
      return;
    }
    this.commandHint.textContent = "";
    this.commandHint.className = "command-hint";
    const channels = result.channels;
    // Levels first: the change reaches the panel before the selection is drawn.
    if (result.level !== null) this.applyLevel(result.level, channels || undefined);
    else if (result.remove) this.applyRemove(channels || undefined);
    if (channels) {
      this.select(channels.filter((c) => this.data.editable(c) || result.remove));
      if (channels.length && (channels[0] - 1) >> 9 !== this.page && result.level === null) {
        this.page = (channels[0] - 1) >> 9;
        this.renderLevels();
      }
    }
    this.command.value = "";
  }

  cellChannel(target) {
    const cell = target.closest && target.closest(".ch");
    return cell ? Number(cell.dataset.ch) : null;
  }

  gridPointer(event) {
    const channel = this.cellChannel(event.target);
    if (channel === null || event.button !== 0) return;
    event.preventDefault();
    this.grid.focus();
    if (event.shiftKey && this.anchor !== null) {
      const [low, high] = this.anchor <= channel ? [this.anchor, channel] : [channel, this.anchor];
      this.select(Array.from({ length: high - low + 1 }, (_, i) => low + i).filter((c) => this.data.editable(c)), !(event.ctrlKey || event.metaKey));
      return;
    }
    if (event.ctrlKey || event.metaKey) {
      const next = new Set(this.selected);
      if (next.has(channel)) next.delete(channel); else next.add(channel);
      this.anchor = channel;
      this.select([...next]);
      return;
    }
    this.anchor = channel;
    if (!this.data.editable(channel)) { this.select([]); return; }
    this.select([channel]);
    // Dragging across the grid widens the selection.
    this.drag = { start: channel };
    this.grid.onpointerover = (over) => {
      const to = this.cellChannel(over.target);
      if (to === null || !this.drag) return;
      const [low, high] = this.drag.start <= to ? [this.drag.start, to] : [to, this.drag.start];
      this.select(Array.from({ length: high - low + 1 }, (_, i) => low + i).filter((c) => this.data.editable(c)));
    };
  }

  endDrag() {
    this.drag = null;
    this.grid.onpointerover = null;
  }

  nudge(delta) {
    for (const channel of this.selected) {
      const percent = this.data.inCue(channel) ? levelToPercent(this.data.level(channel)) : 0;
      this.setLevels([channel], percentToLevel(percent + delta));
    }
  }

  gridWheel(event) {
    if (!this.selected.size || !this.cellChannel(event.target)) return;
    event.preventDefault();
    this.nudge((event.deltaY < 0 ? 1 : -1) * (event.shiftKey ? 10 : 1));
  }

  gridKey(event) {
    const key = event.key;
    if ((event.ctrlKey || event.metaKey) && key.toLowerCase() === "a") { event.preventDefault(); this.selectPage(); return; }
    if (key === "Escape") { this.selectNone(); return; }
    if (key === "Delete" || key === "Backspace") { event.preventDefault(); this.applyRemove(); return; }
    if (key === "PageUp" || key === "+") { event.preventDefault(); this.nudge(event.shiftKey ? 10 : 1); return; }
    if (key === "PageDown" || key === "-") { event.preventDefault(); this.nudge(event.shiftKey ? -10 : -1); return; }
    const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -16, ArrowDown: 16 };
    if (key in moves) {
      event.preventDefault();
      const [first, last] = this.pageRange();
      const from = this.anchor ?? first;
      const to = Math.min(last, Math.max(first, from + moves[key]));
      if (event.shiftKey && this.anchor !== null) this.select([...this.selected, to]);
      else this.select(this.data.editable(to) ? [to] : []);
      this.anchor = to;
      return;
    }
    if (/^[0-9@]$/.test(key)) {
      this.command.focus();
    }
  }

  // ---- effects ----
  renderEffects() {
    const view = this.effectsView;
    if (this.effects.raw !== null) {
      const area = el("textarea", { class: "raw-effects", spellcheck: "false", "aria-label": "Effect text",
        oninput: (event) => { this.effects.raw = event.target.value; this.data.effects = event.target.value; this.updateTouched(); } });
      area.value = this.effects.raw;
      view.replaceChildren(el("p", { class: "hint", text: "These effects were written in a form this editor does not show as a list. They are kept exactly as they are; you may edit the text itself." }), area);
      return;
    }
    const rows = this.effects.list.map((effect, index) => this.effectRow(effect, index));
    const table = el("table", { class: "effects-table" },
      el("thead", {}, el("tr", {}, ...["Effect", "Channels", "Low %", "High %", "Period s", "Spread °", ""].map((t) => el("th", { text: t })))),
      el("tbody", {}, rows.length ? rows : el("tr", {}, el("td", { colspan: "7", class: "no-effects", text: "This cue has no effects." }))));
    view.replaceChildren(table, el("div", { class: "effects-actions" },
      el("button", { type: "button", class: "tool primary", text: "Add Effect", onclick: () => {
        const effect = newEffect();
        const chosen = [...this.selected].sort((a, b) => a - b);
        if (chosen.length) effect.channels = chosen.length > 1 ? chosen[0] + " thru " + chosen[chosen.length - 1] : String(chosen[0]);
        this.effects.list.push(effect);
        this.commitEffects();
        this.renderEffects();
      } })));
  }

  effectRow(effect, index) {
    const change = (key, parse) => (event) => {
      effect[key] = parse ? parse(event.target.value) : event.target.value;
      this.commitEffects();
    };
    const numberInput = (key, min, max, step) => el("input", { type: "number", min, max, step, value: String(effect[key]),
      "aria-label": key, onchange: change(key, (v) => Math.min(max, Math.max(min, Number(v) || 0))) });
    const kind = el("select", { "aria-label": "Effect kind", onchange: change("kind") },
      ...KINDS.map(([value, text]) => el("option", { value, text, selected: value === effect.kind })));
    const channels = el("input", { type: "text", value: effect.channels, "aria-label": "Channels", spellcheck: "false",
      onchange: (event) => {
        const parsed = parseCommand(event.target.value, this.data.channels);
        event.target.classList.toggle("invalid", Boolean(parsed.error) || parsed.level !== null || parsed.remove);
        effect.channels = event.target.value;
        this.commitEffects();
      } });
    return el("tr", {},
      el("td", {}, kind), el("td", {}, channels), el("td", {}, numberInput("low", 0, 100, 1)),
      el("td", {}, numberInput("high", 0, 100, 1)), el("td", {}, numberInput("period", 0.05, 3600, 0.05)),
      el("td", {}, numberInput("spread", 0, 360, 1)),
      el("td", {}, el("button", { type: "button", class: "tool danger", title: "Delete this effect", text: "Delete",
        onclick: () => { this.effects.list.splice(index, 1); this.commitEffects(); this.renderEffects(); } })));
  }

  commitEffects() {
    if (this.data.empty || !this.data.editsLevels) return;
    this.data.effects = this.effects.raw !== null ? this.effects.raw : serializeEffects(this.effects.list);
    this.updateTouched();
  }
}

