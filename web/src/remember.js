// Where the user left off. The page on show is in the address (#decimal-equivalents), so Back
// and Forward move between the pages shown and a link can open a page. The page, the chosen
// sizes and options, the drill grid's row and the calculators' boxes are kept in this browser's
// own storage on this device (nothing is sent anywhere) and come back on a reload or the next
// visit. What is kept is named by control and by item text, never by position: a size the lists
// no longer hold, or a control the pages no longer have, is passed over, so a kept state that
// no longer fits the data is never shown as something else.
"use strict";

(function () {
  const KEY = "tolvane-kestrix";
  const VERSION = 1;
  const $ = (id) => document.getElementById(id);
  const tabs = Array.from(document.querySelectorAll("#SSTab1 .tab"));
  const pages = tabs.map((t) => $(t.getAttribute("aria-controls")));
  // A page's address: its tab's caption, in lower case with dashes.
  const slugs = tabs.map((t) => t.textContent.trim().toLowerCase().replace(/[^a-z0-9]+/g, "-")
    .replace(/^-|-$/g, ""));
  const shown = () => tabs.findIndex((t) => t.getAttribute("aria-selected") === "true");
  const fromHash = () => slugs.indexOf(decodeURIComponent(location.hash.slice(1)));

  const storage = (() => {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null; // storage turned off: nothing is kept
    }
  })();

  function read() {
    try {
      const state = JSON.parse(storage && storage.getItem(KEY));
      return state && typeof state === "object" && state.version === VERSION ? state : null;
    } catch (e) {
      return null;
    }
  }

  let restored = false;
  function save() {
    if (!restored || !storage) return;
    const lists = {};
    document.querySelectorAll(".page select").forEach((l) => {
      if (l.selectedIndex >= 0) lists[l.id] = l.options[l.selectedIndex].text;
    });
    const options = Array.from(document.querySelectorAll(".page input[type=radio]:checked"), (o) => o.id);
    const boxes = {};
    document.querySelectorAll(".page input[type=text]:not([readonly])").forEach((b) => (boxes[b.id] = b.value));
    const drills = {};
    document.querySelectorAll(".page .grid").forEach((g) => {
      const row = g.querySelector("tr.current");
      if (row) drills[g.id] = row.cells[0].textContent;
    });
    const state = { version: VERSION, page: slugs[shown()], lists, options, boxes, drills };
    try {
      storage.setItem(KEY, JSON.stringify(state));
    } catch (e) {
      // Full or refused: the page works on without it.
    }
  }

  function showPage(index) {
    if (index >= 0 && index !== shown()) tabs[index].click();
  }

  // Each kept thing only where it still fits: a control of the right kind, a size the list
  // holds, a drill the grid has. An option or a list is chosen as a user would, so its own
  // answer (a mode's boxes, a drive's list, a size's fields) follows.
  function restore() {
    const state = read();
    if (state) {
      document.documentElement.dataset.kept = "true";
      const text = (v) => (typeof v === "string" ? v : null);
      for (const id of Array.isArray(state.options) ? state.options : []) {
        const option = typeof id === "string" && $(id);
        if (option && option.type === "radio" && option.closest(".page") && !option.checked) {
          option.checked = true;
          option.dispatchEvent(new Event("change", { bubbles: true }));
        }
      }
      for (const [id, item] of Object.entries(state.lists || {})) {
        const list = $(id);
        if (!list || list.tagName !== "SELECT" || !list.closest(".page")) continue;
        const index = Array.from(list.options).findIndex((o) => o.text === text(item));
        if (index >= 0 && index !== list.selectedIndex) {
          list.selectedIndex = index;
          list.dispatchEvent(new Event("change", { bubbles: true }));
        }
      }
      for (const [id, drill] of Object.entries(state.drills || {})) {
        const grid = $(id);
        if (!grid || !grid.kxShow) continue;
        const index = Array.from(grid.querySelectorAll("tbody tr")).findIndex((r) => r.cells[0].textContent === text(drill));
        if (index >= 0) grid.kxShow(index);
      }
      for (const [id, value] of Object.entries(state.boxes || {})) {
        const box = $(id);
        if (box && box.matches(".page input[type=text]:not([readonly])") && text(value) !== null) box.value = value;
      }
    }
    // The address wins over the page kept; the entry the address opened is this page.
    const wanted = fromHash();
    showPage(wanted >= 0 ? wanted : state ? slugs.indexOf(state.page) : -1);
    history.replaceState(history.state, "", "#" + slugs[shown()]);
    restored = true;
    save();
  }

  // A page chosen (by its tab, the keyboard, the finder or the address) is an entry of the
  // history; Back and Forward choose the page of theirs.
  tabs.forEach((tab, i) => new MutationObserver(() => {
    if (tab.getAttribute("aria-selected") !== "true" || !restored) return;
    if (fromHash() !== i) history.pushState(null, "", "#" + slugs[i]);
    save();
  }).observe(tab, { attributes: true, attributeFilter: ["aria-selected"] }));
  window.addEventListener("popstate", () => showPage(fromHash()));
  window.addEventListener("hashchange", () => showPage(fromHash()));

  document.addEventListener("change", save);
  document.addEventListener("input", save);
  const finder = $("FrameFindSize");
  if (finder) finder.addEventListener("kx-found", save);
  document.querySelectorAll(".page .grid").forEach((g) =>
    new MutationObserver(save).observe(g, { attributes: true, attributeFilter: ["aria-activedescendant"] }));

  // Forgetting: nothing kept, and nothing kept from here on in this page.
  window.kestrix.forget = () => {
    restored = false;
    try {
      if (storage) storage.removeItem(KEY);
    } catch (e) {
      // Nothing could be kept either.
    }
  };

  // Loaded once the core answers and every page is built.
  restore();
})();
