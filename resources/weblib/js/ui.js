// Small pieces every view uses: element building, notices and the "not available" view.

export function el(tag, attributes, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes || {})) {
    if (value === undefined || value === null || value === false) continue;
    if (key === "class") node.className = value;
    else if (key === "text") node.textContent = value;
    else if (key.startsWith("on")) node.addEventListener(key.slice(2), value);
    else if (key === "dataset") Object.assign(node.dataset, value);
    else node.setAttribute(key, value === true ? "" : value);
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return node;
}

// A notice at the bottom of the page; errors stay until dismissed, others fade.
export function notice(text, kind = "info") {
  const area = document.getElementById("notices");
  if (!area) return;
  const item = el("div", { class: "notice notice-" + kind, role: kind === "error" ? "alert" : "status" },
    el("span", { class: "notice-text", text }),
    el("button", { class: "notice-close", type: "button", "aria-label": "Dismiss", text: "×",
      onclick: () => item.remove() }));
  area.append(item);
  if (kind !== "error") setTimeout(() => item.remove(), 4000);
  while (area.children.length > 4) area.firstElementChild.remove();
}

export function showError(error) {
  notice(error && error.message ? error.message : String(error), "error");
}

// The view of a route whose editor is not part of this version.
export function unavailableView(root, title) {
  root.replaceChildren(el("section", { class: "empty-state" },
    el("div", { class: "empty-icon", "aria-hidden": "true", text: "◇" }),
    el("h1", { text: title + " is not available yet" }),
    el("p", { text: "This view will come with a later version of Vestro Studio." })));
}
