// The live routes of a controller's running show: "playbacks", "zones", "stage" and "layouts".
// Everything shown comes from the show's files (read through the host's file requests) or from
// the controller's live records, which the host relays as "playbackState"; commands go to the host
// as "sendCommand", which sends a line only when it is one command read as written. The routes
// share one view: "loadPath" switches between them without loading the page again, and a stage
// plan edited on "layouts" stays pending across switches until "saveLayout" or "revertLayout".
import { ShowFiles, base64ToBytes, base64ToText } from "./files.js";
import { lookup, parseConfig } from "./libconfig.js";
import { el, notice, showError } from "./ui.js";

export const LIVE_ROUTES = ["stage", "playbacks", "zones", "layouts"];
// The stage plan, a file of the show beside "show.cfg".
export const PLAN_PATH = "stageplan.json";
const PLAN_WIDTH = 1000;
const PLAN_HEIGHT = 600;
const MODES = ["Merge", "Override", "Scale", "Pin", "Crossfade", "Mask"];
const TITLES = { stage: "Stage", playbacks: "Playbacks", zones: "Zones", layouts: "Stage Layouts" };
// The show's playbacks: "dmx,playbackCount" of them, none when it is missing, at most 32 — the
// reading of the program's own views (zone list, zone settings), so that all of them agree.
// Entries of "dmx,playbacks" past the count are no playbacks of the show.
const MOST_PLAYBACKS = 32;

// A name inside a command line: between double quotes, refused when it holds a character that
// would end or escape the string or break the line.
export function quotedName(name) {
  if (typeof name !== "string" || name === "" || /["\\\u0000-\u001f\u007f]/.test(name)) return null;
  return "\"" + name + "\"";
}

export function modeName(mode) {
  return Number.isInteger(mode) && mode >= 0 && mode < MODES.length ? MODES[mode] : "Unknown";
}

function text(value) { return typeof value === "string" ? value : ""; }
function whole(value, fallback) { return Number.isInteger(value) ? value : fallback; }
function clamp(value, low, high) { return Math.min(high, Math.max(low, value)); }

export function playbackCount(config) {
  return clamp(whole(lookup(config, "dmx", "playbackCount"), 0), 0, MOST_PLAYBACKS);
}

// The plan file's fixtures: whole positions inside the plan, one entry per fixture number.
export function readPlan(data) {
  const plan = { extra: {}, fixtures: new Map() };
  if (!data || typeof data !== "object" || Array.isArray(data)) return plan;
  for (const [key, value] of Object.entries(data)) if (key !== "fixtures" && key !== "width" && key !== "height") plan.extra[key] = value;
  for (const entry of Array.isArray(data.fixtures) ? data.fixtures : []) {
    if (!entry || !Number.isInteger(entry.fixture) || entry.fixture < 1) continue;
    if (typeof entry.x !== "number" || typeof entry.y !== "number") continue;
    plan.fixtures.set(entry.fixture, { x: clamp(Math.round(entry.x), 0, PLAN_WIDTH), y: clamp(Math.round(entry.y), 0, PLAN_HEIGHT) });
  }
  return plan;
}

export function writePlan(plan) {
  const fixtures = [...plan.fixtures.entries()].sort((a, b) => a[0] - b[0])
    .map(([fixture, at]) => ({ fixture, x: at.x, y: at.y }));
  return JSON.stringify(Object.assign({ version: 1 }, plan.extra, { width: PLAN_WIDTH, height: PLAN_HEIGHT, fixtures }), null, 1) + "\n";
}

function clonePlan(plan) {
  return { extra: Object.assign({}, plan.extra), fixtures: new Map([...plan.fixtures].map(([k, v]) => [k, { x: v.x, y: v.y }])) };
}

function samePlan(a, b) {
  if (a.fixtures.size !== b.fixtures.size) return false;
  for (const [k, v] of a.fixtures) {
    const w = b.fixtures.get(k);
    if (!w || w.x !== v.x || w.y !== v.y) return false;
  }
  return true;
}

export class LiveView {
  constructor(root, bridge, address) {
    this.root = root;
    this.bridge = bridge;
    this.address = address;
    this.files = new ShowFiles(bridge);
    this.noShow = !address.ip || address.ip === "0";
    // An offline project's window: no controller runs its show.
    this.offline = Boolean(address.offline);
    this.route = "";
    this.serial = 0;  // a newer route drops what an older one was still loading
    this.states = new Map();
    this.plan = null;
    this.draft = null;
    this.touched = false;
    this.selected = null;
    this.pending = new Map();
    this.sequence = 0;
    bridge.on("loadPath", (route) => this.show(String(route)).catch(showError));
    bridge.on("saveLayout", () => this.save().catch(showError));
    bridge.on("revertLayout", () => this.revert());
    bridge.on("playbackState", (state) => this.playbackState(state));
    bridge.on("commandResult", (result) => this.commandResult(result));
  }

  async show(route) {
    this.route = route;
    const serial = ++this.serial;
    document.body.dataset.route = route;
    // At launch the page keeps its start-up title until it is ready (main.js).
    if (document.body.classList.contains("ready")) document.title = "Vestro Studio — " + route;
    // The address names the route shown, its device and show part unchanged.
    const query = location.hash.includes("?") ? location.hash.slice(location.hash.indexOf("?")) : "";
    history.replaceState(null, "", "#/" + encodeURIComponent(route) + query);
    if (!this.placeholder(route)) return;
    try {
      if (route === "playbacks") await this.showPlaybacks(serial);
      else if (route === "zones") await this.showZones(serial);
      else await this.showStage(serial);
    } catch (error) {
      if (serial !== this.serial) return;
      this.root.replaceChildren(this.frame(TITLES[route], el("p", { class: "live-error", role: "alert",
        text: "The show could not be read: " + (error && error.message ? error.message : String(error)) })));
    }
  }

  // What the route shows until its files have been read; false when that is all it shows.
  placeholder(route) {
    this.route = route;
    if (!LIVE_ROUTES.includes(route)) {
      this.empty("This view is not available", "Vestro Studio has no view called \"" + route + "\".");
      return false;
    }
    if (this.noShow && this.offline) {
      this.empty("No controller runs this project",
        TITLES[route] + " works on the show a controller is running, and no controller runs an offline project. " +
        "To see it here, upload the show to a controller from the navigator (\"Upload Show…\"), make it the " +
        "active show there (\"Set Active Show\") and open it from the controller's row.");
      return false;
    }
    if (this.noShow) {
      this.empty("There is no show to show",
        "The controller's running show is not open in a show editor window, so there is nothing to show here.");
      return false;
    }
    this.root.replaceChildren(this.frame(TITLES[route], el("p", { class: "live-loading", text: "Loading…" })));
    return true;
  }

  current(serial) { return serial === this.serial; }

  empty(title, text) {
    this.root.replaceChildren(el("section", { class: "empty-state live-empty" },
      el("div", { class: "empty-icon", "aria-hidden": "true", text: "◇" }),
      el("h1", { text: title }), el("p", { text })));
  }

  frame(title, ...content) {
    return el("section", { class: "live" },
      el("header", { class: "toolbar live-toolbar" }, el("h1", { class: "live-title", text: title }),
        this.route === "layouts" ? el("span", { class: "dirty-mark", hidden: !this.touched, text: "Not saved" }) : null),
      el("div", { class: "live-body" }, ...content));
  }

  async loadText(path) {
    try {
      return await this.files.loadText(path);
    } catch (error) {
      // A file the show does not have is no error: it just gives nothing to show.
      if (error && (error.code === "404" || error.code === "410")) return null;
      throw error;
    }
  }

  async loadConfig(path) {
    const content = await this.loadText(path);
    return content === null ? null : parseConfig(content);
  }

  // ---- Playbacks

  async showPlaybacks(serial) {
    const config = await this.loadConfig("show.cfg");
    if (!this.current(serial)) return;
    const stored = lookup(config, "dmx", "playbacks");
    const list = Array.isArray(stored) ? stored : [];
    const count = playbackCount(config);
    const playbacks = [];
    for (let i = 0; i < count; i += 1) {
      const entry = list[i] && typeof list[i] === "object" && !Array.isArray(list[i]) ? list[i] : {};
      playbacks.push({ number: i + 1, name: text(entry.name), mode: whole(entry.mode, 0), stack: text(entry.stack) });
    }
    this.bridge.notify("watchPlaybacks", { playbacks: playbacks.map((p) => p.number) });
    if (!playbacks.length) {
      this.root.replaceChildren(this.frame("Playbacks", el("p", { class: "live-none", text: "The show has no playbacks." })));
      return;
    }
    const rows = playbacks.map((p) => this.playbackRow(p));
    this.root.replaceChildren(this.frame("Playbacks", el("table", { class: "live-table playbacks" },
      el("thead", {}, el("tr", {}, ...["#", "Name", "Mode", "Stack", "Now", ""].map((h) => el("th", { scope: "col", text: h })))),
      el("tbody", {}, ...rows))));
    for (const state of this.states.values()) this.playbackState(state);
  }

  playbackRow(p) {
    const cue = el("input", { class: "cue-input", type: "text", inputmode: "decimal", value: "1", size: "4",
      "aria-label": "Cue of playback " + p.number });
    const go = () => {
      const number = cue.value.trim();
      if (!/^[0-9]{1,4}(\.[0-9]{1,2})?$/.test(number)) {
        notice("\"" + number + "\" is no cue number.", "error");
        return;
      }
      this.send("Playback " + p.number + " Cue " + number + " Go");
    };
    cue.addEventListener("keydown", (event) => { if (event.key === "Enter") go(); });
    return el("tr", { dataset: { playback: String(p.number) } },
      el("td", { class: "num", text: String(p.number) }),
      el("td", { class: "name", text: p.name || "—" }),
      el("td", { class: "mode", text: modeName(p.mode) }),
      el("td", { class: "stack", text: p.stack || "—" }),
      el("td", { class: "live-state", text: "No report yet" }),
      el("td", { class: "actions" },
        el("label", { class: "cue-label" }, "Cue ", cue),
        el("button", { class: "tool primary", type: "button", text: "Go", onclick: go }),
        el("button", { class: "tool", type: "button", text: "Clear", onclick: () => this.send("Playback " + p.number + " Clear") })));
  }

  playbackState(state) {
    if (!state || typeof state !== "object" || !Number.isInteger(state.playback)) return;
    this.states.set(state.playback, state);
    const row = this.root.querySelector("tr[data-playback='" + state.playback + "']");
    if (!row) return;
    const words = [state.enabled === false ? "Disabled" : state.stopped ? "Stopped" : "Running"];
    if (text(state.stack)) words.push("stack " + state.stack);
    if (Number.isInteger(state.mode)) words.push(modeName(state.mode));
    const cell = row.querySelector(".live-state");
    cell.textContent = words.join(" · ");
    cell.dataset.state = words[0].toLowerCase();
  }

  // ---- Zones

  async showZones(serial) {
    let names;
    try {
      names = await this.files.list("presets/");
    } catch (error) {
      if (error && error.code === "404") names = [];
      else throw error;
    }
    const playbacks = playbackCount(await this.loadConfig("show.cfg"));
    if (!this.current(serial)) return;
    const zones = names.filter((n) => n.endsWith("/")).map((n) => n.slice(0, -1)).filter((n) => n && !n.includes("/"))
      .sort((a, b) => a.localeCompare(b));
    const cards = [];
    for (const zone of zones) {
      const folder = "presets/" + zone + "/";
      const [record, entries] = await Promise.all([
        this.files.load(folder + "0.zone").catch(() => null),
        this.files.list(folder).catch(() => []),
      ]);
      if (!this.current(serial)) return;
      const bytes = record ? base64ToBytes(record) : new Uint8Array(0);
      // A zone whose record names a playback the show does not have has none, as in the zone list.
      const stored = bytes.length > 2 && bytes[0] === 0x5a ? bytes[2] + 1 : 0;
      const playback = stored <= playbacks ? stored : 0;
      const presets = entries.map((n) => /^([0-9]{1,9})\.preset$/i.exec(n)).filter(Boolean).map((m) => parseInt(m[1], 10))
        .sort((a, b) => a - b);
      cards.push(this.zoneCard(zone, playback, presets));
    }
    const body = cards.length ? el("div", { class: "zones" }, ...cards)
      : el("p", { class: "live-none", text: "The show has no zones." });
    this.root.replaceChildren(this.frame("Zones", body));
  }

  zoneCard(zone, playback, presets) {
    const quoted = quotedName(zone);
    return el("article", { class: "zone", dataset: { zone } },
      el("h2", { class: "zone-name", text: zone }),
      el("p", { class: "zone-playback", text: playback ? "Playback " + playback : "No playback" }),
      presets.length
        ? el("div", { class: "zone-presets" }, ...presets.map((n) => el("button", { class: "tool preset", type: "button",
          text: "Preset " + n, disabled: quoted === null,
          title: quoted === null ? "A command line cannot name this zone." : undefined,
          onclick: () => this.send("Zone " + quoted + " Preset " + n + " On") })))
        : el("p", { class: "live-none", text: "No presets" }));
  }

  // ---- Stage and layouts

  async showStage(serial) {
    const [patchConfig, planText] = await Promise.all([this.loadConfig("fixtures/patch.cfg"), this.loadText(PLAN_PATH)]);
    if (!this.current(serial)) return;
    const fixtures = [];
    const patch = lookup(patchConfig, "patch");
    for (const entry of Array.isArray(patch) ? patch : []) {
      if (!entry || typeof entry !== "object" || !Number.isInteger(entry.fixture) || entry.fixture < 1) continue;
      if (fixtures.some((f) => f.number === entry.fixture)) continue;
      const uuid = typeof entry.uuid === "string" && /^[0-9A-Fa-f]{8}$/.test(entry.uuid) ? entry.uuid.toUpperCase() : "";
      fixtures.push({ number: entry.fixture, name: text(entry.name), channel: whole(entry.channel, 0), uuid, profile: "" });
    }
    const profiles = new Map();
    await Promise.all([...new Set(fixtures.map((f) => f.uuid).filter(Boolean))].map(async (uuid) => {
      const content = await this.loadText("fixtures/" + uuid + "/profile.json").catch(() => null);
      try {
        const profile = content ? JSON.parse(content) : null;
        if (profile && typeof profile === "object") {
          profiles.set(uuid, [text(profile.manufacturer), text(profile.name)].filter(Boolean).join(" ") +
            (text(profile.mode) ? " (" + profile.mode + ")" : ""));
        }
      } catch (error) {
        profiles.set(uuid, "");
      }
    }));
    if (!this.current(serial)) return;
    for (const f of fixtures) f.profile = profiles.get(f.uuid) || "";
    fixtures.sort((a, b) => a.number - b.number);
    this.fixtures = fixtures;
    let data = null;
    if (planText !== null) {
      try {
        data = JSON.parse(planText);
      } catch (error) {
        notice("The stage plan could not be read; it starts empty.", "error");
      }
    }
    this.plan = readPlan(data);
    if (!this.draft || !this.touched) this.draft = clonePlan(this.plan);
    this.drawStage();
  }

  label(f) { return f.name || (f.profile ? f.profile : "Fixture " + f.number); }

  drawStage() {
    const editing = this.route === "layouts";
    const plan = editing ? this.draft : this.plan;
    const stage = el("div", { class: "stage-plan", role: "application", "aria-label": "Stage plan", dataset: { editing: editing ? "1" : "" } });
    for (const f of this.fixtures) {
      const at = plan.fixtures.get(f.number);
      if (!at) continue;
      const marker = el("div", { class: "fixture-marker" + (this.selected === f.number && editing ? " selected" : ""),
        tabindex: editing ? "0" : "-1", title: this.label(f) + (f.profile ? " — " + f.profile : ""),
        dataset: { fixture: String(f.number) } },
        el("span", { class: "fixture-number", text: String(f.number) }),
        el("span", { class: "fixture-label", text: this.label(f) }));
      marker.style.left = (at.x / PLAN_WIDTH * 100) + "%";
      marker.style.top = (at.y / PLAN_HEIGHT * 100) + "%";
      if (editing) this.makeMovable(marker, f.number, stage);
      stage.append(marker);
    }
    const unplaced = this.fixtures.filter((f) => !plan.fixtures.has(f.number));
    const side = el("aside", { class: "stage-side" },
      el("h2", { text: "Not placed" }),
      this.fixtures.length === 0 ? el("p", { class: "live-none", text: "The show has no patched fixtures." })
        : unplaced.length === 0 ? el("p", { class: "live-none", text: "Every fixture is on the stage." })
          : el("ul", { class: "unplaced" }, ...unplaced.map((f) => el("li", { dataset: { fixture: String(f.number) } },
            el("span", { class: "unplaced-text", title: this.label(f) + (f.profile ? " — " + f.profile : "") },
              el("b", { text: f.number + " " }), this.label(f),
              el("small", { text: " · ch " + f.channel + (f.profile && f.name ? " · " + f.profile : "") })),
            editing ? el("button", { class: "tool", type: "button", text: "Place", "aria-label": "Place fixture " + f.number,
              onclick: () => this.place(f.number) }) : null))));
    // Fixtures the plan holds but the patch no longer has stay in the file, unseen.
    this.root.replaceChildren(this.frame(TITLES[this.route],
      el("div", { class: "stage-area" }, el("div", { class: "stage-frame" }, stage), side)));
    if (editing && this.selected !== null) {
      const marker = stage.querySelector("[data-fixture='" + this.selected + "']");
      if (marker) marker.focus();
    }
  }

  // A free spot on the plan, row by row from the top left.
  freeSpot() {
    const taken = new Set([...this.draft.fixtures.values()].map((p) => p.x + "," + p.y));
    for (let y = 60; y < PLAN_HEIGHT; y += 120) {
      for (let x = 60; x < PLAN_WIDTH; x += 100) if (!taken.has(x + "," + y)) return { x, y };
    }
    return { x: PLAN_WIDTH / 2, y: PLAN_HEIGHT / 2 };
  }

  place(number, at) {
    this.draft.fixtures.set(number, at || this.freeSpot());
    this.selected = number;
    this.changed();
  }

  moveBy(number, dx, dy) {
    const at = this.draft.fixtures.get(number);
    if (!at) return;
    this.draft.fixtures.set(number, { x: clamp(at.x + dx, 0, PLAN_WIDTH), y: clamp(at.y + dy, 0, PLAN_HEIGHT) });
    this.changed();
  }

  remove(number) {
    this.draft.fixtures.delete(number);
    this.selected = null;
    this.changed();
  }

  makeMovable(marker, number, stage) {
    marker.addEventListener("focus", () => { this.selected = number; marker.classList.add("selected"); });
    marker.addEventListener("keydown", (event) => {
      const step = event.shiftKey ? 50 : 10;
      const moves = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
      if (moves[event.key]) {
        event.preventDefault();
        this.moveBy(number, ...moves[event.key]);
      } else if (event.key === "Delete" || event.key === "Backspace") {
        event.preventDefault();
        this.remove(number);
      }
    });
    marker.addEventListener("pointerdown", (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      this.selected = number;
      const box = stage.getBoundingClientRect();
      const move = (e) => {
        const x = Math.round(clamp((e.clientX - box.left) / box.width, 0, 1) * PLAN_WIDTH);
        const y = Math.round(clamp((e.clientY - box.top) / box.height, 0, 1) * PLAN_HEIGHT);
        marker.style.left = (x / PLAN_WIDTH * 100) + "%";
        marker.style.top = (y / PLAN_HEIGHT * 100) + "%";
        marker.dataset.x = String(x);
        marker.dataset.y = String(y);
      };
      const up = () => {
        window.removeEventListener("pointermove", move);
        window.removeEventListener("pointerup", up);
        if (marker.dataset.x !== undefined) this.place(number, { x: parseInt(marker.dataset.x, 10), y: parseInt(marker.dataset.y, 10) });
        else this.drawStage();
      };
      window.addEventListener("pointermove", move);
      window.addEventListener("pointerup", up);
    });
  }

  changed() {
    this.setTouched(!samePlan(this.draft, this.plan));
    if (this.route === "layouts") this.drawStage();
  }

  setTouched(value) {
    if (value === this.touched) return;
    this.touched = value;
    const mark = this.root.querySelector(".dirty-mark");
    if (mark) mark.hidden = !value;
    this.bridge.notify("touchedChanged", { value });
  }

  // Every save the host asks for ends in one "layoutSaved": its result is 0 when the plan is stored
  // (or there was nothing to store), else the host's error number. The host tells a refusal.
  async save() {
    if (!this.draft || this.noShow) {
      this.bridge.notify("layoutSaved", { result: 0 });
      return;
    }
    const draft = clonePlan(this.draft);
    try {
      await this.files.saveText(PLAN_PATH, writePlan(draft));
    } catch (error) {
      this.bridge.notify("layoutSaved", { result: Number(error && error.code) || -1 });
      return;
    }
    this.plan = draft;
    this.setTouched(!samePlan(this.draft, this.plan));
    this.bridge.notify("layoutSaved", { result: 0 });
    notice("The stage plan was saved.");
    if (this.route === "stage" || this.route === "layouts") this.drawStage();
  }

  revert() {
    if (!this.plan) return;
    this.draft = clonePlan(this.plan);
    this.selected = null;
    this.setTouched(false);
    if (this.route === "layouts" || this.route === "stage") this.drawStage();
  }

  // ---- Commands

  send(line) {
    this.sequence += 1;
    const uuid = "cmd-" + this.sequence;
    this.pending.set(uuid, line);
    this.bridge.notify("sendCommand", { line, uuid });
  }

  commandResult(result) {
    if (!result || typeof result !== "object") return;
    this.pending.delete(result.uuid);
    document.body.dataset.lastCommand = text(result.line);
    if (result.sent === true) notice("Sent: " + text(result.line));
    else notice("Not sent: " + text(result.error || "the command was refused."), "error");
  }
}
