// The browser edition's page work: events in, texts and states out. What the pages do is the
// desktop's own cores compiled to WebAssembly: the calculators, and the look-up core (Form_Load's
// steps, the selection step, the socket drive switch, the blank fields' words, the size finder and
// the copied size). The layout is
// generated from the desktop program's .ui files; the data comes from data.js (KESTRIX_DATA,
// KESTRIX_CONFIG).
"use strict";

(function () {
  const DATA = window.KESTRIX_DATA;
  const CONFIG = window.KESTRIX_CONFIG;
  const $ = (id) => document.getElementById(id);

  // ---------------------------------------------------------------------------------------
  // Input-error box: modal, the application title, the message, one OK button with the focus.

  const dialog = {
    backdrop: $("dialog"),
    text: $("dialog-text"),
    ok: $("dialog-ok"),
    returnTo: null,
    closed: null,
  };

  function showMessage(message) {
    dialog.returnTo = document.activeElement;
    dialog.text.textContent = message;
    dialog.backdrop.hidden = false;
    $("FormMainTolvane_Kestrix").inert = true;
    dialog.ok.focus();
    return new Promise((resolve) => (dialog.closed = resolve));
  }

  function closeMessage() {
    if (dialog.backdrop.hidden) return;
    dialog.backdrop.hidden = true;
    $("FormMainTolvane_Kestrix").inert = false;
    if (dialog.returnTo && dialog.returnTo.focus) dialog.returnTo.focus();
    const done = dialog.closed;
    dialog.closed = null;
    if (done) done();
  }

  dialog.ok.addEventListener("click", closeMessage);
  dialog.backdrop.addEventListener("keydown", (e) => {
    if (e.key === "Escape") {
      e.preventDefault();
      closeMessage();
    } else if (e.key === "Tab") {
      // The only control: the focus stays on OK.
      e.preventDefault();
      dialog.ok.focus();
    }
  });

  // ---------------------------------------------------------------------------------------
  // Tabs: two rows of six and three; the row with the selected tab stands next to the page.

  const tabs = Array.from(document.querySelectorAll("#SSTab1 .tab"));
  const rows = [$("SSTab1_row0"), $("SSTab1_row1")];
  const pages = CONFIG.pages.map((id) => $(id));
  const ROW_HEIGHT = 20;
  const PER_ROW = 6;
  let current = 0;

  function placeRows() {
    const active = Math.floor(current / PER_ROW);
    let slot = 0;
    rows.forEach((row, r) => {
      if (r !== active) row.style.top = slot++ * ROW_HEIGHT + "px";
    });
    rows[active].style.top = slot * ROW_HEIGHT + "px";
    rows.forEach((row, r) => row.classList.toggle("active", r === active));
  }

  function selectTab(index, focusTab) {
    index = Math.max(0, Math.min(tabs.length - 1, index));
    if (index === current) {
      if (focusTab) tabs[index].focus();
      return;
    }
    const focusWasOnTab = tabs.includes(document.activeElement);
    const focusWasOnPage = pages[current].contains(document.activeElement);
    tabs.forEach((tab, i) => {
      tab.setAttribute("aria-selected", i === index ? "true" : "false");
      tab.tabIndex = i === index ? 0 : -1;
    });
    pages[current].hidden = true;
    current = index;
    pages[current].hidden = false;
    placeRows();
    if (focusTab || focusWasOnTab) tabs[current].focus();
    else if (focusWasOnPage) tabs[current].focus();
  }

  // Justified rows: each tab's share of the row follows its caption's width, as on the desktop.
  function justifyRows() {
    for (const row of rows) {
      const own = Array.from(row.querySelectorAll(".tab"));
      own.forEach((tab) => (tab.style.flex = "none"));
      const widths = own.map((tab) => tab.getBoundingClientRect().width);
      own.forEach((tab, i) => (tab.style.flex = `${widths[i]} 1 0px`));
    }
  }

  tabs.forEach((tab, i) => {
    tab.addEventListener("click", () => selectTab(i, true));
    tab.addEventListener("keydown", (e) => {
      const moves = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 };
      if (e.key in moves) {
        selectTab(current + moves[e.key], true);
      } else if (e.key === "Home") {
        selectTab(0, true);
      } else if (e.key === "End") {
        selectTab(tabs.length - 1, true);
      } else {
        return;
      }
      e.preventDefault();
    });
  });
  // Ctrl+Tab and Ctrl+Shift+Tab where the browser leaves them to the page; Ctrl+Alt+PageDown
  // and Ctrl+Alt+PageUp everywhere.
  document.addEventListener("keydown", (e) => {
    if (!dialog.backdrop.hidden) return;
    const next = (e.ctrlKey && e.key === "Tab" && !e.shiftKey) ||
                 (e.ctrlKey && e.altKey && e.key === "PageDown");
    const previous = (e.ctrlKey && e.key === "Tab" && e.shiftKey) ||
                     (e.ctrlKey && e.altKey && e.key === "PageUp");
    if (next || previous) {
      e.preventDefault();
      selectTab((current + (next ? 1 : tabs.length - 1)) % tabs.length, true);
    }
  });

  // ---------------------------------------------------------------------------------------
  // Data sources, bound fields, size lists, the grid.

  const rowOf = {}; // current row of each data source, 1-based; 0: none
  const boundFields = {};
  document.querySelectorAll("input[data-source][data-field]").forEach((field) => {
    (boundFields[field.dataset.source] ||= []).push(field);
  });

  // A filled field says where its value comes from, a blank one why it has none (the core's
  // words).
  function showRow(sourceName) {
    const source = DATA[sourceName];
    const at = rowOf[sourceName];
    const row = source.rows[at - 1] || [];
    for (const field of boundFields[sourceName] || []) {
      const column = source.columns.indexOf(field.dataset.field);
      const value = column >= 0 ? row[column] : null;
      const blank = value === null || value === undefined;
      const provenance = source.provenance[field.dataset.field] || "";
      field.value = blank ? "" : value;
      field.placeholder = blank ? core.blankMark : "";
      field.classList.toggle("blank", blank);
      const reasons = (source.blank || {})[field.dataset.field] || {};
      field.title = blank ? core.blankNote(at, reasons[String(at)] || "", provenance) : provenance;
    }
  }

  // A size list's Click: the core's selection step on the list's data source.
  function selectionStep(list) {
    const name = list.dataset.source;
    const source = DATA[name];
    if (!source || !core) return;
    const step = JSON.parse(core.selectionStep(source.table, list.selectedIndex, rowOf[name],
                                               source.rows.length));
    rowOf[name] = step.row;
    showRow(name);
    if (step.message) showMessage(step.message);
  }

  document.querySelectorAll("select[data-source]").forEach((list) => {
    list.selectedIndex = -1; // no list has a selection before Form_Load
    list.addEventListener("change", () => selectionStep(list));
  });

  function setSelection(listId, index) {
    const list = $(listId);
    list.selectedIndex = index;
    selectionStep(list); // the list's Click runs inside the assignment
  }

  function fillGrid(grid) {
    const source = DATA[grid.dataset.source];
    if (!source) return;
    const body = grid.querySelector("tbody");
    const frag = document.createDocumentFragment();
    source.rows.forEach((row, r) => {
      const tr = document.createElement("tr");
      tr.setAttribute("role", "row");
      tr.id = `${grid.id}_r${r}`;
      row.forEach((cell) => {
        const td = document.createElement("td");
        td.setAttribute("role", "gridcell");
        td.textContent = cell === null ? "" : cell;
        tr.appendChild(td);
      });
      frag.appendChild(tr);
    });
    body.appendChild(frag);
    let at = 0;
    const mark = (r) => {
      const rowsEl = body.rows;
      if (!rowsEl.length) return;
      rowsEl[at].classList.remove("current");
      rowsEl[at].removeAttribute("aria-selected");
      at = Math.max(0, Math.min(rowsEl.length - 1, r));
      rowsEl[at].classList.add("current");
      rowsEl[at].setAttribute("aria-selected", "true");
      grid.setAttribute("aria-activedescendant", rowsEl[at].id);
      const top = rowsEl[at].offsetTop;
      const bottom = top + rowsEl[at].offsetHeight;
      if (top < grid.scrollTop) grid.scrollTop = top;
      else if (bottom > grid.scrollTop + grid.clientHeight) grid.scrollTop = bottom - grid.clientHeight;
    };
    mark(0);
    // For the size finder and the copied size: the current row, and a row to show.
    grid.kxCurrent = () => at;
    grid.kxShow = (r) => {
      mark(r);
      const row = body.rows[at];
      if (row) grid.scrollTop = Math.max(0, row.offsetTop - (grid.clientHeight - row.offsetHeight) / 2);
    };
    grid.addEventListener("keydown", (e) => {
      const page = Math.max(1, Math.floor(grid.clientHeight / 18) - 1);
      const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page };
      if (e.key in moves) mark(at + moves[e.key]);
      else if (e.key === "Home" && e.ctrlKey) mark(0);
      else if (e.key === "End" && e.ctrlKey) mark(body.rows.length - 1);
      else return;
      e.preventDefault();
    });
    grid.addEventListener("mousedown", (e) => {
      const tr = e.target.closest("tr");
      if (tr) mark(tr.sectionRowIndex);
    });
  }
  document.querySelectorAll(".grid[data-source]").forEach(fillGrid);

  // ---------------------------------------------------------------------------------------
  // The size finder (Ctrl+F, or the Find size button) and the shown size copied as a table
  // (Ctrl+Shift+C). What a text means, where it stands and how the table reads is the core's;
  // here the lists and the grid are read as they are and the selections made.

  const driveOptions = Array.from(document.querySelectorAll("#FrameSW_SquareDrives input[type=radio]"));
  const driveLists = Array.from(document.querySelectorAll("select[id^=ComboSDrive_]"));

  const finder = {
    frame: $("FrameFindSize"),
    box: $("TextFindSize"),
    result: $("LabFindResult"),
    returnTo: null,
  };

  function openFinder() {
    if (!dialog.backdrop.hidden) return;
    if (finder.frame.hidden) finder.returnTo = document.activeElement;
    finder.frame.hidden = false;
    finder.box.focus();
    finder.box.select();
  }

  function closeFinder() {
    if (finder.frame.hidden) return;
    finder.frame.hidden = true;
    const back = finder.returnTo;
    finder.returnTo = null;
    if (back && back.focus && back.getClientRects().length > 0 && back !== document.body) back.focus();
    else tabs[current].focus();
  }

  // The size lists in tab order, each with the caption of its page's tab.
  function sizeLists() {
    const lists = [];
    pages.forEach((page, i) =>
      page.querySelectorAll("select[data-source]").forEach((list) =>
        lists.push({ list, page: tabs[i].textContent, order: i })));
    return lists;
  }

  function findSize() {
    if (!core) {
      finder.result.textContent = "The finder starts once the page has loaded; try again.";
      return;
    }
    const lists = sizeLists();
    core.finderClear();
    for (const l of lists)
      core.finderAddList(l.page, l.order, Array.from(l.list.options, (o) => o.text).join("\n"));
    const grid = document.querySelector(".grid[data-source]");
    const gridPage = grid ? pages.findIndex((p) => p.contains(grid)) : -1;
    if (grid && DATA[grid.dataset.source]) {
      const rowsOf = DATA[grid.dataset.source].rows;
      const column = (c) => rowsOf.map((r) => (r[c] === null || r[c] === undefined ? "" : r[c])).join("\n");
      core.finderSetDrills(gridPage >= 0 ? tabs[gridPage].textContent : "", gridPage, column(0), column(1));
    }
    const found = JSON.parse(core.findSize(finder.box.value));
    if (found.found) {
      // Each list through its own Click: its index set, then the selection step.
      lists.forEach((l, i) => {
        const index = found.lists[i];
        if (index >= 0 && l.list.selectedIndex !== index) setSelection(l.list.id, index);
      });
      // The socket page shows one drive's list: a drive that holds the size, when the one on
      // show does not.
      lists.forEach((l, i) => {
        if (found.lists[i] < 0 || !l.list.hidden) return;
        const shownHolds = lists.some((o, j) => found.lists[j] >= 0 && !o.list.hidden &&
                                                o.list.parentElement === l.list.parentElement);
        const drive = driveLists.indexOf(l.list);
        if (!shownHolds && drive >= 0) {
          driveOptions[drive].checked = true;
          optionWrites(driveOptions[drive].id);
        }
      });
      if (grid && found.drill.row >= 0) grid.kxShow(found.drill.row);
      const first = tabs.findIndex((t) => t.textContent === found.pages[0]);
      if (first >= 0) selectTab(first, false);
    }
    finder.result.textContent = found.message;
    finder.box.focus();
    finder.box.select();
  }

  finder.box.addEventListener("keydown", (e) => {
    if (e.key === "Enter") {
      e.preventDefault();
      findSize();
    }
  });
  finder.frame.addEventListener("keydown", (e) => {
    if (e.key === "Escape") {
      e.preventDefault();
      closeFinder();
    }
  });
  $("CommandFindClose").addEventListener("click", closeFinder);
  $("CommandFindSize").addEventListener("click", openFinder);

  // The sizes the page on show shows: per size list on show its name and item, then each
  // field on show of its data source; on the drill page the grid's current row.
  function shownSizes() {
    const page = pages[current];
    const sizes = [];
    page.querySelectorAll("select[data-source]").forEach((list) => {
      if (list.hidden || list.selectedIndex < 0) return;
      const source = DATA[list.dataset.source] || { provenance: {} };
      const values = [];
      page.querySelectorAll(`input[data-source="${list.dataset.source}"][data-field]`).forEach((field) => {
        if (field.hidden) return;
        values.push({
          name: field.getAttribute("aria-label") || field.id,
          value: field.value,
          provenance: source.provenance[field.dataset.field] || "",
          blankReason: field.value === "" ? field.title : "",
        });
      });
      sizes.push({ heading: list.getAttribute("aria-label") || list.id,
                   size: list.options[list.selectedIndex].text, values });
    });
    const grid = page.querySelector(".grid[data-source]");
    const source = grid && DATA[grid.dataset.source];
    if (source && source.rows.length) {
      const row = grid.kxCurrent();
      const captions = ["LabDecEqu_drillsize", "LabDecEqu_dec", "LabDecEqu_tapsize"];
      const nameOf = (c) => {
        const caption = c < captions.length && $(captions[c]);
        return caption ? caption.textContent.replace(/\s+/g, " ").trim() : source.columns[c];
      };
      const cell = (c) => (source.rows[row][c] === null || source.rows[row][c] === undefined
        ? "" : String(source.rows[row][c]));
      const values = [];
      for (let c = 1; c < source.columns.length; ++c) {
        const column = source.columns[c];
        const reasons = (source.blank || {})[column] || {};
        values.push({
          name: nameOf(c), value: cell(c), provenance: source.provenance[column] || "",
          blankReason: cell(c) === ""
          ? core.blankNote(row + 1, reasons[String(row + 1)] || "", source.provenance[column] || "") : "",
        });
      }
      sizes.push({ heading: nameOf(0), size: cell(0), values });
    }
    return sizes;
  }

  function sizeTable() {
    if (!core) return "";
    core.tableClear();
    for (const s of shownSizes()) {
      core.tableAddSize(s.heading, s.size);
      for (const v of s.values) core.tableAddValue(v.name, v.value, v.provenance, v.blankReason);
    }
    return core.sizeTable();
  }

  function copyText(text) {
    const fallback = () => {
      const area = document.createElement("textarea");
      area.value = text;
      area.setAttribute("aria-hidden", "true");
      area.style.position = "fixed";
      area.style.opacity = "0";
      const back = document.activeElement;
      document.body.appendChild(area);
      area.select();
      document.execCommand("copy");
      area.remove();
      if (back && back.focus) back.focus();
    };
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(text).catch(fallback);
    else fallback();
  }

  document.addEventListener("keydown", (e) => {
    if (!dialog.backdrop.hidden || e.altKey || !(e.ctrlKey || e.metaKey)) return;
    const key = e.key.toLowerCase();
    if (key === "f" && !e.shiftKey) {
      e.preventDefault();
      openFinder();
    } else if (key === "c" && e.shiftKey) {
      const text = sizeTable();
      if (!text) return;
      e.preventDefault();
      copyText(text);
    }
  });

  // ---------------------------------------------------------------------------------------
  // Option buttons and Calculate buttons, through the core: an option that becomes chosen makes
  // its Click's writes (a mode, a ratio, a socket drive); a page's button asks the core for its
  // calculator's writes or message. Names the core does not know do nothing.

  let core = null;

  function applyWrites(writes) {
    for (const w of writes) {
      const el = $(w.control);
      if (!el) continue;
      if (w.property === "text") {
        if (el.tagName === "INPUT") el.value = w.text;
        else el.querySelector("span").textContent = w.text;
      } else if (w.property === "visible") {
        el.toggleAttribute("hidden", !w.flag); // lines are SVG elements, without .hidden

      } else if (w.property === "enabled") {
        el.classList.toggle("disabled", !w.flag);
        el.setAttribute("aria-disabled", w.flag ? "false" : "true");
      }
    }
  }

  function optionWrites(option) {
    const answer = JSON.parse(core.optionWrites(option));
    if (answer.writes) applyWrites(answer.writes);
  }

  // The core's answer for a Calculate button, from the texts the page's boxes hold now.
  function calculate(button, option, boxes) {
    core.clearBoxes();
    for (const [name, text] of Object.entries(boxes)) core.setBox(name, text);
    return core.calculate(button, option || "");
  }

  function pageBoxes(page) {
    const boxes = {};
    page.querySelectorAll("input[type=text]:not([data-field])").forEach((b) => (boxes[b.id] = b.value));
    return boxes;
  }

  document.querySelectorAll(".page button").forEach((button) => {
    button.addEventListener("click", () => {
      if (!core) return;
      const page = button.closest(".page");
      const chosen = page.querySelector("input[type=radio]:checked");
      const answer = JSON.parse(calculate(button.id, chosen ? chosen.id : "", pageBoxes(page)));
      if (answer.error) showMessage(answer.error);
      else if (answer.writes) applyWrites(answer.writes);
    });
  });
  document.querySelectorAll(".page input[type=radio]").forEach((option) =>
    option.addEventListener("change", () => option.checked && core && optionWrites(option.id)));

  // ---------------------------------------------------------------------------------------
  // The strip at the top: the web link and EXIT.

  const link = $("Command1");
  link.addEventListener("click", () => {
    const opened = window.open(link.dataset.link, "_blank", "noopener");
    if (opened === null && !link.dataset.link) {
      showMessage("No address to open.");
    }
  });

  $("CommandExit").addEventListener("click", () => {
    window.close();
    // A browser closes only windows that a script opened; say how to end instead.
    setTimeout(() => {
      if (!window.closed) {
        showMessage("This browser keeps the page open: close its tab or window to end " +
                    "Tolvane - Kestrix.");
      }
    }, 100);
  });

  // ---------------------------------------------------------------------------------------
  // Narrow windows: the whole window scales down, and a line says a wide window works best.

  const windowEl = $("FormMainTolvane_Kestrix");
  const narrow = $("narrow");
  function fit() {
    const margin = 16;
    const w = windowEl.offsetWidth + margin;
    const tooNarrow = window.innerWidth < w;
    // The line at the bottom takes its own room.
    const h = windowEl.offsetHeight + margin + (tooNarrow ? 18 : 0);
    const scale = Math.min(1, window.innerWidth / w, window.innerHeight / h);
    windowEl.style.transform = scale < 1 ? `scale(${scale})` : "";
    document.body.classList.toggle("scaled", scale < 1);
    narrow.hidden = !tooNarrow;
  }
  window.addEventListener("resize", fit);

  // ---------------------------------------------------------------------------------------
  // Start-up: the layout at once; the data sources and Form_Load's steps (the core's) once the
  // core is there.

  justifyRows();
  placeRows();
  fit();
  if (document.fonts && document.fonts.ready) document.fonts.ready.then(justifyRows);

  // What the pages need of the browser; one without it is told so rather than left with a
  // broken page.
  const lacks = [
    ["WebAssembly", () => typeof WebAssembly === "object"],
    ["CSS container queries", () => CSS.supports("container-type: inline-size")],
    ["the CSS :has() selector", () => CSS.supports("selector(:has(a))")],
    ["the inert attribute", () => "inert" in HTMLElement.prototype],
  ].filter(([, has]) => {
    try {
      return !has();
    } catch (e) {
      return true;
    }
  }).map(([name]) => name);

  // The core (its WebAssembly inside core.js) is loaded after the first frame, so the page
  // shows at once; the data sources and Form_Load's steps wait for it.
  const coreLoaded = new Promise((resolve, reject) => {
    if (lacks.length > 0) {
      const list = lacks.length > 1 ? `${lacks.slice(0, -1).join(", ")} and ${lacks[lacks.length - 1]}` : lacks[0];
      reject(new Error(`it lacks ${list}. Chrome or Edge 105, Firefox 121 or Safari 16 and later have them`));
      return;
    }
    const load = () => {
      const script = document.createElement("script");
      script.src = "core.js";
      script.onload = () => KestrixCore().then(resolve, reject);
      script.onerror = () => reject(new Error("core.js could not be loaded"));
      document.head.appendChild(script);
    };
    requestAnimationFrame(() => setTimeout(load, 0));
  });
  const ready = coreLoaded.then((module) => {
    core = {
      clearBoxes: module.cwrap("kx_clear_boxes", null, []),
      setBox: module.cwrap("kx_set_box", null, ["string", "string"]),
      optionWrites: module.cwrap("kx_option_writes", "string", ["string"]),
      calculate: module.cwrap("kx_calculate", "string", ["string", "string"]),
      finderClear: module.cwrap("kx_finder_clear", null, []),
      finderAddList: module.cwrap("kx_finder_add_list", null, ["string", "number", "string"]),
      finderSetDrills: module.cwrap("kx_finder_set_drills", null,
                                    ["string", "number", "string", "string"]),
      findSize: module.cwrap("kx_find_size", "string", ["string"]),
      tableClear: module.cwrap("kx_table_clear", null, []),
      tableAddSize: module.cwrap("kx_table_add_size", null, ["string", "string"]),
      tableAddValue: module.cwrap("kx_table_add_value", null,
                                  ["string", "string", "string", "string"]),
      sizeTable: module.cwrap("kx_size_table", "string", []),
      startSteps: module.cwrap("kx_start_steps", "string", []),
      selectionStep: module.cwrap("kx_selection_step", "string",
                                  ["string", "number", "number", "number"]),
      blankNote: module.cwrap("kx_blank_note", "string", ["number", "string", "string"]),
      blankMark: module.cwrap("kx_blank_mark", "string", [])(),
    };
    // A data source stands on its first row until a step moves it.
    for (const name of Object.keys(DATA)) {
      rowOf[name] = DATA[name].rows.length > 0 ? 1 : 0;
      showRow(name);
    }
    for (const step of JSON.parse(core.startSteps())) {
      if (step.list) setSelection(step.list, step.index);
      else optionWrites(step.option);
    }
    document.documentElement.dataset.ready = "true";
    performance.mark("kestrix-ready");
  }, (error) => {
    const why = String(error && error.message ? error.message : error).replace(/\.$/, "");
    showMessage(`The pages cannot run in this browser: ${why}.`);
  });

  // For the tests: the core's answer for given box texts, without the page's boxes.
  window.kestrix = { ready, calculate: (button, option, boxes) => calculate(button, option, boxes),
                     lookup: () => core, showMessage, sizeTable };
})();
