// Entry point: reads the route from the address ("#/route?ip=…&path=…[&offline=1]"), follows the host's
// colour scheme, connects to the host and shows the route's view.
import { Bridge } from "./bridge.js";
import { showError, unavailableView } from "./ui.js";

const bridge = new Bridge();
window.vestroBridge = bridge;

function parseAddress() {
  const hash = decodeURIComponent(location.hash.replace(/^#\/?/, "").split("?")[0] || "");
  const query = new URLSearchParams(location.hash.includes("?") ? location.hash.slice(location.hash.indexOf("?") + 1) : "");
  return { route: hash, ip: query.get("ip") || "0", showPath: query.get("path") || "/", offline: query.get("offline") === "1" };
}

function applyScheme(scheme) {
  document.documentElement.dataset.scheme = scheme === "dark" ? "dark" : "light";
}
bridge.on("colorScheme", applyScheme);
bridge.on("error", showError);
applyScheme(matchMedia && matchMedia("(prefers-color-scheme: dark)").matches ? "dark" : "light");
window.addEventListener("unhandledrejection", (event) => showError(event.reason));

const liveRoutes = ["stage", "playbacks", "zones", "layouts"];

async function start() {
  const address = parseAddress();
  const root = document.getElementById("app");
  document.body.dataset.route = address.route;
  let view = null;
  if (address.route === "cue-editor") {
    const { CueEditor } = await import("./cue-editor.js");
    view = new CueEditor(root, bridge);
  } else if (address.route === "station") {
    const { StationEditor } = await import("./station.js");
    view = new StationEditor(root, bridge, address);
  } else if (liveRoutes.includes(address.route)) {
    const { LiveView } = await import("./live.js");
    view = new LiveView(root, bridge, address);
    view.placeholder(address.route);
  } else {
    unavailableView(root, "This view");
  }
  window.vestroView = view;
  await bridge.connect();
  if (view && view.show) await view.show(address.route);
  // The viewer stays hidden while the title is "WebLib".
  document.title = "Vestro Studio — " + (address.route || "web library");
  document.body.classList.add("ready");
}

// A new route or show in the same viewer changes only the fragment of the address: the page
// starts afresh for it. The live routes change their route in place ("loadPath").
window.addEventListener("hashchange", () => location.reload());

start().catch(showError);
