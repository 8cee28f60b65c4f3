// The browser edition's page work: events in, texts and states out. What the pages do is the
// desktop's own cores compiled to WebAssembly: the calculators, and the look-up core (Form_Load's
// steps, the selection step, the socket drive switch, the blank fields' words, the size finder and
// the copied size). The layout is
// generated from the desktop program's .ui files, the first page written with Form_Load's values
// (KESTRIX_CONFIG and the first page's data in index.html); the other pages come in once the
// first answers, with the rest of the data (data.js).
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
    } else if (e.key === "Tab" || e.keyCode === 9) {
      // The only control: the focus stays on OK.
      e.preventDefault();
      dialog.ok.focus();
    }
  });

  // ---------------------------------------------------------------------------------------
  // Tabs: in rows (window.json's tabRows); the row with the selected tab stands next to the page.

  const tabs = Array.from(document.querySelectorAll("#SSTab1 .tab"));
  let pages = CONFIG.pages.map((id) => $(id));
  // The other pages' markup comes with a script of its own (pages.js), read once the first page
  // answers, or before if a tab asks for them.
  let pagesRead = null;
  const pagesBuilt = () => pages.every((p) => p);
  function readPages() {
    return (pagesRead ||= window.kestrixLoad(CONFIG.pagesScript).then(() => {
      $("pages").insertAdjacentHTML("beforeend", window.KESTRIX_PAGES);
      delete window.KESTRIX_PAGES;
      pages = CONFIG.pages.map((id) => $(id));
      performance.mark("kestrix-later");
    }));
  }
  let current = 0;

  const placeRows = () => window.kestrixLayout.placeRows(current);

  function selectTab(index, focusTab) {
    index = Math.max(0, Math.min(tabs.length - 1, index));
    if (!pagesBuilt()) {
      readPages().then(() => selectTab(index, focusTab));
      return;
    }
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
    placeCopyButton();
    if (focusTab || focusWasOnTab) tabs[current].focus();
    else if (focusWasOnPage) tabs[current].focus();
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

  // Current row of each data source, 1-based (0: none): where Form_Load left them.
  const rowOf = { ...CONFIG.rows };
  const boundFields = {};
  const addFields = (root) => root.querySelectorAll("input[data-source][data-field]").forEach((field) => {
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
      field.title = core.fieldTip(blank ? "" : value, at, reasons[String(at)] || "", provenance);
    }
  }

  // A size list's Click: the core's selection step on the list's data source.
  function selectionStep(list) {
    const name = list.dataset.source;
    const source = DATA[name];
    if (!core) {
      picked.add(list); // its step runs once the core is there
      return;
    }
    if (!source) return;
    const step = core.selectionStep(source.table, list.selectedIndex, rowOf[name],
                                    source.rows.length);
    rowOf[name] = step.row;
    showRow(name);
    if (step.message) showMessage(step.message);
  }

  const picked = new Set(); // lists picked before the core was there
  const addLists = (root) => root.querySelectorAll("select[data-source]").forEach((list) => {
    // A list that Form_Load leaves alone has no selection.
    if (!list.querySelector("option[selected]")) list.selectedIndex = -1;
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
    // A row's place in the grid's scrolled content, and the part of it on show: below the
    // column names where they stay on top (touch screens).
    const span = (row) => {
      const top = row.getBoundingClientRect().top - grid.getBoundingClientRect().top - grid.clientTop + grid.scrollTop;
      return { top, bottom: top + row.offsetHeight };
    };
    const head = () => {
      const names = grid.querySelector(".ghead");
      return names && getComputedStyle(names).position === "sticky" ? names.offsetHeight : 0;
    };
    // A row to bring on show once the grid is laid out (its page may be hidden), and where it
    // stood when it was last on show.
    let reveal = false;
    let keptTop = 0;
    const mark = (r) => {
      const rowsEl = body.rows;
      if (!rowsEl.length) return;
      rowsEl[at].classList.remove("current");
      rowsEl[at].removeAttribute("aria-selected");
      at = Math.max(0, Math.min(rowsEl.length - 1, r));
      rowsEl[at].classList.add("current");
      rowsEl[at].setAttribute("aria-selected", "true");
      grid.setAttribute("aria-activedescendant", rowsEl[at].id);
      if (grid.clientHeight === 0) return;
      const { top, bottom } = span(rowsEl[at]);
      if (top < grid.scrollTop + head()) grid.scrollTop = top - head();
      else if (bottom > grid.scrollTop + grid.clientHeight) grid.scrollTop = bottom - grid.clientHeight;
      keptTop = grid.scrollTop;
    };
    const centre = () => {
      const row = body.rows[at];
      if (!row) return;
      const { top } = span(row);
      const room = grid.clientHeight - head();
      grid.scrollTop = Math.max(0, top - head() - (room - row.offsetHeight) / 2);
      keptTop = grid.scrollTop;
    };
    mark(0);
    // For the size finder and the copied size: the current row, and a row to show.
    grid.kxCurrent = () => at;
    grid.kxShow = (r) => {
      mark(r);
      reveal = grid.clientHeight === 0;
      if (!reveal) centre();
    };
    grid.addEventListener("scroll", () => {
      if (grid.clientHeight > 0) keptTop = grid.scrollTop;
    });
    // Shown again (its page selected): the row the finder chose, or where it was left.
    new ResizeObserver(() => {
      if (grid.clientHeight === 0) return;
      if (reveal) centre();
      else grid.scrollTop = keptTop;
      reveal = false;
    }).observe(grid);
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

  // ---------------------------------------------------------------------------------------
  // The size finder (Ctrl+F, or the Find size button) and the shown size copied as a table
  // (Ctrl+Shift+C). What a text means, where it stands and how the table reads is the core's;
  // here the lists and the grid are read as they are and the selections made.

  const finder = {
    frame: $("FrameFindSize"),
    box: $("TextFindSize"),
    result: $("LabFindResult"),
    card: $("TextFindCard"),
    found: "", // the text of the last find, whose card is on show
    returnTo: null,
  };

  function openFinder() {
    if (!dialog.backdrop.hidden) return;
    if (finder.frame.hidden) finder.returnTo = document.activeElement;
    finder.frame.hidden = false;
    finder.frame.classList.remove("folded"); // touch.js folds it after a find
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

  // Enter in the finder: the size lists in tab order as they are (each with its page's tab) and
  // the drill grid go to the core, whose writes make the selections and say where it was found.
  function findSize() {
    if (!core || !built) {
      finder.result.textContent = "The finder starts once the page has loaded; try again.";
      return;
    }
    const lists = [];
    pages.forEach((page, i) =>
      page.querySelectorAll("select[data-source]").forEach((list) =>
        lists.push([list.id, list.hidden ? "0" : "1", tabs[i].textContent, String(i),
                    ...Array.from(list.options, (o) => o.text)])));
    const grid = document.querySelector(".grid[data-source]");
    const drills = [];
    if (grid && DATA[grid.dataset.source]) {
      const gridPage = pages.findIndex((p) => p.contains(grid));
      drills.push([gridPage >= 0 ? tabs[gridPage].textContent : "", String(gridPage)]);
      const text = (cell) => (cell === null || cell === undefined ? "" : cell);
      for (const r of DATA[grid.dataset.source].rows) drills.push([text(r[0]), text(r[1])]);
    }
    finder.found = finder.box.value;
    const answer = core.findSize(finder.found, $("SSTab1").id, records(lists),
                                 drills.length ? grid.id : "", records(drills));
    if (answer.writes) applyWrites(answer.writes);
    finder.box.focus();
    finder.box.select();
    // What was chosen, for the touch layout to bring on show.
    const chosen = (answer.writes || []).filter((w) => w.property === "selection").map((w) => w.control);
    finder.frame.dispatchEvent(new CustomEvent("kx-found", { detail: chosen }));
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
      const captions = core ? core.drillCaptions : [];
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
          blankReason: cell(c) === "" && core
          ? core.blankNote(row + 1, reasons[String(row + 1)] || "", source.provenance[column] || "") : "",
        });
      }
      sizes.push({ heading: nameOf(0), size: cell(0), values });
    }
    return sizes;
  }

  function cardShown() {
    return core && !finder.frame.hidden && !finder.card.hidden;
  }

  // What Ctrl+Shift+C copies: the card while the finder shows one, else the shown size.
  // What Ctrl+Shift+C copies: the thread card while the finder shows one, else the page.
  function shownCopy() {
    return cardShown() ? core.threadCard(finder.found) : copyAnswer();
  }

  function sizeTable() {
    if (!core) return "";
    const rows = [];
    for (const s of shownSizes()) {
      rows.push(["size", s.heading, s.size]);
      for (const v of s.values) rows.push(["value", v.name, v.value, v.provenance, v.blankReason]);
    }
    return core.sizeTable(records(rows));
  }

  // The page's controls as the core reads them for a copy: name, on show, chosen, accessible
  // name, text.
  const shownIn = (el, page) => {
    for (let e = el; e && e !== page; e = e.parentElement) if (e.hidden) return false;
    return true;
  };
  function pageControls(page) {
    const rows = [];
    page.querySelectorAll("input[id], .kx.label[id]").forEach((el) => {
      const radio = el.type === "radio";
      const text = el.tagName === "INPUT" && !radio ? el.value
        : (radio ? el.parentElement : el).textContent.replace(/\s+/g, " ").trim();
      rows.push([el.id, shownIn(radio ? el.parentElement : el, page) ? "1" : "0",
                 radio && el.checked ? "1" : "0", el.getAttribute("aria-label") || "", text]);
    });
    return rows;
  }

  // What a copy of the page on show puts on the clipboard: the core's table (text and HTML) and
  // its note.
  function copyAnswer() {
    if (!core) return { text: "", html: "", note: "", refused: "" };
    const rows = [];
    for (const s of shownSizes()) {
      rows.push(["size", s.heading, s.size]);
      for (const v of s.values) rows.push(["value", v.name, v.value, v.provenance, v.blankReason]);
    }
    return core.copy(records(rows), records(pageControls(pages[current])));
  }

  // The note that confirms a copy: shown for a few seconds, read out politely by screen readers.
  const note = $("LabCopyNote");
  let noteTimer = 0;
  function showNote(text) {
    clearTimeout(noteTimer);
    note.textContent = text;
    noteTimer = setTimeout(() => (note.textContent = ""), 4000);
  }

  // Puts a copy on the clipboard, the HTML table beside the text where the browser can, the text
  // alone where it cannot, and confirms it. For any copy the core answers (a size, a card).
  async function applyCopy(copy) {
    if (!copy || !copy.text) return false;
    let done = false;
    try {
      if (navigator.clipboard && navigator.clipboard.write && typeof ClipboardItem === "function") {
        const flavours = { "text/plain": new Blob([copy.text], { type: "text/plain" }) };
        if (copy.html) flavours["text/html"] = new Blob([copy.html], { type: "text/html" });
        await navigator.clipboard.write([new ClipboardItem(flavours)]);
        done = true;
      }
    } catch (e) {
      done = false;
    }
    if (!done) {
      try {
        if (navigator.clipboard && navigator.clipboard.writeText) {
          await navigator.clipboard.writeText(copy.text);
          done = true;
        }
      } catch (e) {
        done = false;
      }
    }
    if (!done) {
      // The old way: a copy event that sets both flavours, over a selected text.
      const onCopy = (e) => {
        e.clipboardData.setData("text/plain", copy.text);
        if (copy.html) e.clipboardData.setData("text/html", copy.html);
        e.preventDefault();
        e.stopImmediatePropagation();
        done = true;
      };
      const area = document.createElement("textarea");
      area.value = copy.text;
      area.setAttribute("aria-hidden", "true");
      area.style.position = "fixed";
      area.style.opacity = "0";
      const back = document.activeElement;
      document.body.appendChild(area);
      area.select();
      window.addEventListener("copy", onCopy, true);
      try {
        document.execCommand("copy");
      } catch (e) {
        done = false;
      }
      window.removeEventListener("copy", onCopy, true);
      area.remove();
      if (back && back.focus) back.focus();
    }
    showNote(done ? copy.note : copy.refused);
    return done;
  }

  // "Copy size", on the pages that show a size.
  const copyButton = $("CommandCopySize");
  function placeCopyButton() {
    if (copyButton)
      copyButton.hidden = !pages[current].querySelector("select[data-source], .grid[data-source]");
  }
  if (copyButton) copyButton.addEventListener("click", () => applyCopy(copyAnswer()));

  document.addEventListener("keydown", (e) => {
    if (!dialog.backdrop.hidden || e.altKey || !(e.ctrlKey || e.metaKey)) return;
    const key = e.key.toLowerCase();
    if (key === "f" && !e.shiftKey) {
      e.preventDefault();
      openFinder();
    } else if (key === "c" && e.shiftKey) {
      const copy = shownCopy();
      if (!copy.text) return;
      e.preventDefault();
      applyCopy(copy);
    }
  });

  // ---------------------------------------------------------------------------------------
  // Option buttons and Calculate buttons, through the core: an option that becomes chosen makes
  // its Click's writes (a mode, a ratio, a socket drive); a page's button asks the core for its
  // calculator's writes or message. Names the core does not know do nothing.

  let core = null;
  let built = false; // every page built and wired, with its data

  // What the script hands the core: records, one a line, fields split by tabs, with "%", tab
  // and line feed inside a field written as %XX.
  const field = (text) => String(text).replace(/[%\t\n]/g,
    (c) => "%" + c.charCodeAt(0).toString(16).toUpperCase().padStart(2, "0"));
  const records = (rows) => rows.map((r) => r.map(field).join("\t")).join("\n");

  // The core's writes, each on the element of its control's name.
  function applyWrites(writes) {
    for (const w of writes) {
      const el = $(w.control);
      if (!el) continue;
      if (w.property === "text") {
        if (el.tagName === "INPUT") el.value = w.text;
        else (el.querySelector("span") || el).textContent = w.text;
      } else if (w.property === "visible") {
        el.toggleAttribute("hidden", !w.flag); // lines are SVG elements, without .hidden
      } else if (w.property === "enabled") {
        el.classList.toggle("disabled", !w.flag);
        el.setAttribute("aria-disabled", w.flag ? "false" : "true");
      } else if (w.property === "selection") {
        // A list's item (its Click runs), an option, a grid's row, a tab.
        if (el.tagName === "SELECT") {
          if (el.selectedIndex !== w.index) setSelection(el.id, w.index);
        } else if (el.type === "radio") el.checked = true;
        else if (el.kxShow) el.kxShow(w.index);
        else if (el.classList.contains("tabs")) selectTab(w.index, false);
      }
    }
  }

  function optionWrites(option) {
    const answer = core.chooseOption(option);
    if (answer.writes) applyWrites(answer.writes);
  }

  // The core's answer for a page's button, from the texts the page's boxes hold now.
  function calculate(button, option, boxes) {
    return core.pressButtonText(button, option || "", records(Object.entries(boxes)));
  }

  function pageBoxes(page) {
    const boxes = {};
    page.querySelectorAll("input[type=text]:not([data-field])").forEach((b) => (boxes[b.id] = b.value));
    return boxes;
  }

  const addButtons = (root) => root.querySelectorAll(".page button").forEach((button) => {
    button.addEventListener("click", () => {
      if (!core) return;
      const page = button.closest(".page");
      const chosen = page.querySelector("input[type=radio]:checked");
      const answer = JSON.parse(calculate(button.id, chosen ? chosen.id : "", pageBoxes(page)));
      if (answer.error) showMessage(answer.error);
      else if (answer.writes) applyWrites(answer.writes);
    });
  });
  const addOptions = (root) => root.querySelectorAll(".page input[type=radio]").forEach((option) =>
    option.addEventListener("change", () => option.checked && core && optionWrites(option.id)));

  // A page's controls, once it is built (and for the grid, once its data is there).
  function wire(root) {
    addFields(root);
    addLists(root);
    root.querySelectorAll(".grid[data-source]").forEach(fillGrid);
    addButtons(root);
    addOptions(root);
  }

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
                    `${document.title}.`);
      }
    }, 100);
  });

  // ---------------------------------------------------------------------------------------
  // Start-up: the layout is index.html's own (layout.js); the first page's list and every
  // Calculate once the core is there.
  placeCopyButton();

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

  // The core, whose loading began once the first frame was shown (index.html's start.js).
  const coreLoaded = lacks.length > 0
    ? Promise.reject(new Error(`it lacks ${lacks.length > 1 ? `${lacks.slice(0, -1).join(", ")} and ${lacks[lacks.length - 1]}` : lacks[0]}. ` +
                               "Chrome or Edge 105, Firefox 121 or Safari 16 and later have them"))
    : window.kestrixCore();
  const ready = coreLoaded.then((module) => {
    // Every answer is a string the core made for this call, freed once read.
    const text = (name, types) => {
      const call = module.cwrap(name, "number", types);
      return (...values) => {
        const at = call(...values);
        try {
          return module.UTF8ToString(at);
        } finally {
          module._kx_free(at);
        }
      };
    };
    const json = (name, types) => {
      const call = text(name, types);
      return (...values) => JSON.parse(call(...values));
    };
    const pressButtonText = text("kx_press_button", ["string", "string", "string"]);
    core = {
      chooseOption: json("kx_choose_option", ["string"]),
      pressButtonText,
      pressButton: (...values) => JSON.parse(pressButtonText(...values)),
      start: json("kx_start", []),
      findSize: json("kx_find_size", ["string", "string", "string", "string", "string"]),
      sizeTable: text("kx_size_table", ["string"]),
      threadCard: json("kx_thread_card", ["string"]),
      copy: json("kx_copy", ["string", "string"]),
      selectionStep: json("kx_selection_step", ["string", "number", "number", "number"]),
      blankNote: text("kx_blank_note", ["number", "string", "string"]),
      fieldTip: text("kx_field_tip", ["string", "number", "string", "string"]),
      blankMark: text("kx_blank_mark", [])(),
      drillCaptions: json("kx_drill_captions", [])(),
      printSheet: text("kx_print_sheet", ["string"]),
      inchToMm: text("kx_inch_to_mm", ["string"]),
      printedControls: json("kx_printed_controls", [])(),
      numberAround: json("kx_number_around", ["string", "number", "number"]),
    };
    // The pages already show what Form_Load gave them (written at build time by the same core):
    // the first page answers from now on, and a size picked before now is shown.
    picked.forEach(selectionStep);
    picked.clear();
    performance.mark("kestrix-ready");
    return true;
  }, (error) => {
    const why = String(error && error.message ? error.message : error).replace(/\.$/, "");
    showMessage(`The pages cannot run in this browser: ${why}.`);
    return false;
  });
  // Then the other pages with their data, and the scripts that work on every page.
  wire(pages[0]);
  ready.then((ok) => ok && Promise.all([window.kestrixLoad(CONFIG.data), readPages()]).then(() => {
    pages.slice(1).forEach(wire);
    built = true;
    return Promise.all(CONFIG.later.map(window.kestrixLoad));
  }).then(() => {
    document.documentElement.dataset.ready = "true";
    performance.mark("kestrix-complete");
  }));

  // For the tests: the core's answer for given box texts, without the page's boxes.
  window.kestrix = { ready, calculate: (button, option, boxes) => calculate(button, option, boxes),
                     lookup: () => core, records, showMessage, sizeTable, copyAnswer, applyCopy,
                     shownTable: () => shownCopy().text };
})();
