// Everyday use, as on the desktop: a value is copied whole with its point, an option group is
// one Tab stop that the arrow keys move within, Tab walks the tab, the web link, EXIT and the
// page on show and then leaves for the browser, and the focus is on the first tab from the
// start. Runs after kestrix.js, on the page it has set up; it relies only on the generated
// markup (ids as objectNames, .edit boxes, .label captions, option groups by name, a page's
// data-focus order) and on the states kestrix.js keeps in it (the selected tab's
// aria-selected, hidden pages, the grid's tr.current, the message box's hidden).
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const dialogOpen = () => !$("dialog").hidden;
  // WebKitGTK names Shift+Tab "Unidentified"; its key code still says Tab.
  const isTab = (e) => e.key === "Tab" || (e.key === "Unidentified" && e.keyCode === 9);

  // ---------------------------------------------------------------------------------------
  // Copying. A browser's double click takes a word, and a point ends a word: ".060" gave
  // "060". A box holds one value, which a double click selects and Copy with nothing
  // selected copies; a grid cell the same.

  const isValueBox = (el) => el instanceof HTMLInputElement && el.classList.contains("edit");

  // The grid's current cell: its current row (kestrix.js marks it) and the column last
  // clicked, as the desktop's grid keeps a current cell.
  const gridColumn = new WeakMap();
  function currentCell(grid) {
    const row = grid.querySelector("tr.current");
    return row ? row.cells[Math.min(gridColumn.get(grid) || 0, row.cells.length - 1)] : null;
  }
  function cellOf(node) {
    const el = node && (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement);
    return el ? el.closest(".grid td") : null;
  }

  document.addEventListener("mousedown", (e) => {
    const cell = cellOf(e.target);
    if (cell) gridColumn.set(cell.closest(".grid"), cell.cellIndex);
  });
  // A result caption ("converts to 0.9 mm"): a double click on its number selects the number
  // with its point and sign, which the core finds around the character under the pointer. The
  // browser's own word there may be the space after the number, when the pointer is on the
  // right half of its last digit.
  function selectNumber(label, x, y) {
    const core = window.kestrix && window.kestrix.lookup();
    const text = Array.from(label.querySelectorAll("span")).map((s) => s.firstChild)
      .find((t) => t && t.nodeType === Node.TEXT_NODE);
    if (!core || !text) return;
    const range = document.createRange();
    let at = -1;
    for (let i = 0; i < text.data.length && at < 0; ++i) {
      range.setStart(text, i);
      range.setEnd(text, i + 1);
      const r = range.getBoundingClientRect();
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) at = i;
    }
    if (at < 0) return;
    const span = core.numberAround(text.data, at, at + 1);
    if (span.end !== undefined) window.getSelection().setBaseAndExtent(text, span.start, text, span.end);
  }

  document.addEventListener("dblclick", (e) => {
    if (isValueBox(e.target)) {
      e.target.select();
      return;
    }
    const cell = cellOf(e.target);
    if (cell) {
      if (cell.textContent !== "") window.getSelection().selectAllChildren(cell);
      return;
    }
    const label = e.target.closest && e.target.closest(".page .label");
    if (label) selectNumber(label, e.clientX, e.clientY);
  });

  // What Copy takes where the browser would take part of a value or nothing; null leaves
  // the copy to the browser.
  function wholeValue(el) {
    if (isValueBox(el)) {
      return el.selectionStart === el.selectionEnd ? el.value : null;
    }
    if (el && el.classList.contains("grid")) {
      const selection = window.getSelection();
      if (selection.isCollapsed || !el.contains(selection.anchorNode)) {
        const cell = currentCell(el);
        return cell ? cell.textContent : null;
      }
      // Within one cell: the cell's whole value; across cells: as the browser copies them.
      const first = cellOf(selection.anchorNode);
      return first && first === cellOf(selection.focusNode) ? first.textContent : null;
    }
    return null;
  }
  document.addEventListener("copy", (e) => {
    const text = wholeValue(document.activeElement);
    if (text === null) return;
    // A blank box or cell copies nothing, and leaves the clipboard as it was.
    e.preventDefault();
    if (text !== "") e.clipboardData.setData("text/plain", text);
  });

  // ---------------------------------------------------------------------------------------
  // Option groups. The arrow keys move to the nearest option that way, chosen as the
  // desktop chooses it from the options' places (none past the last one; no wrapping), and
  // choose it when the option left was chosen.

  const ARROWS = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"];

  // An option's place: its box on the page, in whole pixels, as the .ui file gives it.
  function place(option) {
    const box = option.closest("label") || option;
    const x = box.offsetLeft;
    const y = box.offsetTop;
    const right = x + box.offsetWidth - 1;
    const bottom = y + box.offsetHeight - 1;
    return { x, y, right, bottom, cx: Math.trunc((x + right) / 2), cy: Math.trunc((y + bottom) / 2) };
  }
  const shown = (el) => !el.disabled && el.getClientRects().length > 0;
  function groupOf(option) {
    return Array.from(document.querySelectorAll("input[type=radio]"))
      .filter((o) => o.name === option.name && o.closest(".page") === option.closest(".page"));
  }

  function nearestOption(from, key) {
    const t = place(from);
    const vertical = key === "ArrowUp" || key === "ArrowDown";
    let best = null;
    let bestScore = -1;
    for (const option of groupOf(from)) {
      if (option === from || !shown(option)) continue;
      const b = place(option);
      const dx = Math.abs(b.cx - t.cx);
      const dy = Math.abs(b.cy - t.cy);
      let score;
      if (vertical && b.x < t.right && t.x < b.right) score = dy * 65536 + dx;
      else if (!vertical && b.y < t.bottom && t.y < b.bottom) score = dx * 65536 + dy;
      else score = 2 ** 30 + dx * dx + dy * dy;
      if (best && score > bestScore) continue;
      const ahead = { ArrowUp: b.cy < t.cy, ArrowDown: b.cy > t.cy,
                      ArrowLeft: b.cx < t.cx, ArrowRight: b.cx > t.cx }[key];
      if (ahead) {
        best = option;
        bestScore = score;
      }
    }
    return best;
  }

  document.addEventListener("keydown", (e) => {
    const option = e.target;
    if (!(option instanceof HTMLInputElement) || option.type !== "radio" ||
        !ARROWS.includes(e.key) || e.ctrlKey || e.altKey || e.metaKey) return;
    // Not the browser's own move, which goes round the group in page order.
    e.preventDefault();
    const to = nearestOption(option, e.key);
    if (!to) return;
    if (option.checked) to.click();
    to.focus({ focusVisible: true });
  }, true);

  // ---------------------------------------------------------------------------------------
  // Tab order: the window's stops in its .ui file's order (the selected tab, the web link,
  // EXIT), then the page's controls in its .ui file's order, an option group once (at its
  // chosen option). Past either end the focus goes on to the browser, and comes back in at the
  // other end.

  const edges = ["start", "end"].map((end) => {
    const edge = document.createElement("span");
    edge.tabIndex = 0;
    edge.className = "focus-edge";
    edge.dataset.end = end;
    edge.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;" +
                         "clip-path:inset(50%);";
    return edge;
  });
  document.body.prepend(edges[0]);
  document.body.append(edges[1]);

  function sequence() {
    const tabs = document.querySelector(".window .tabs");
    const tab = tabs.querySelector(".tab[aria-selected=true]");
    const page = document.querySelector(".page:not([hidden])");
    const controls = (page ? page.dataset.focus || "" : "").split(" ").filter(Boolean)
      .map((id) => $(id)).filter((el) => el && shown(el));
    const stops = [];
    for (const el of controls) {
      if (el.type === "radio") {
        const group = groupOf(el).filter(shown);
        const stop = group.find((o) => o.checked) || group[0];
        if (stops.includes(stop)) continue;
        stops.push(stop);
      } else {
        stops.push(el);
      }
    }
    // The window's own stops, as its .ui file orders them; the tab control stands for its
    // selected tab.
    const own = (document.querySelector(".window").dataset.focus || "").split(" ").filter(Boolean)
      .map((id) => (id === tabs.id ? tab : $(id))).filter(Boolean);
    return [...own, ...stops];
  }

  // The edge the focus is handed to on its way out; focus that reaches an edge from outside
  // goes on to the first stop or the last.
  let leaving = null;
  for (const edge of edges) {
    edge.addEventListener("focus", () => {
      if (edge === leaving) return;
      const stops = sequence();
      stops[edge.dataset.end === "start" ? 0 : stops.length - 1].focus({ focusVisible: true });
    });
    edge.addEventListener("blur", () => {
      if (edge === leaving) leaving = null;
    });
  }

  window.addEventListener("keydown", (e) => {
    if (!isTab(e) || e.ctrlKey || e.altKey || e.metaKey || dialogOpen()) return;
    const stops = sequence();
    const active = document.activeElement;
    // Nothing focused after a click on the page's background: from the start or the end. (A
    // page without the focus at all is the browser's to come back into, through the edges.)
    if ((active === null || active === document.body) && document.hasFocus()) {
      e.preventDefault();
      e.stopPropagation();
      stops[e.shiftKey ? stops.length - 1 : 0].focus({ focusVisible: true });
      return;
    }
    let at = stops.indexOf(active);
    // An option that is not its group's stop stands for the group.
    if (at < 0 && active.type === "radio") {
      at = stops.findIndex((s) => s.type === "radio" && s.name === active.name);
    }
    if (at < 0) return;
    e.stopPropagation();
    const to = at + (e.shiftKey ? -1 : 1);
    if (to >= 0 && to < stops.length) {
      e.preventDefault();
      // Moved by the keyboard, so marked as such: WebKit leaves a button focused by a script
      // unmarked otherwise.
      stops[to].focus({ focusVisible: true });
      return;
    }
    // Out to the browser: from the edge, its own Tab goes on past the page.
    leaving = edges[to < 0 ? 0 : 1];
    leaving.focus();
  }, true);

  // ---------------------------------------------------------------------------------------
  // Start: the focus, and its mark, on the selected tab, unless something has it already.

  if (document.activeElement === document.body || document.activeElement === null) {
    const tab = document.querySelector("#SSTab1 .tab[aria-selected=true]");
    if (tab) tab.focus({ focusVisible: true });
  }
})();
