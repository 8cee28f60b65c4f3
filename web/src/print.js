// Printing the page on show through the browser's own print (Ctrl+P): the title above the page,
// and below it the values with their captions and units, their sources and the blank fields'
// reasons; on the drill page the whole drill chart. What the sheet says is the core's, as on the
// desktop (refdata/core/printsheet, calc/names/printnames.h): this script reads the page and
// data.js, hands them to the core and writes its answer. print.css lays the sheet out; both
// stay hidden on screen. The sheet is written anew when a print starts (beforeprint) and, when
// the browser is idle, after each change, so a print that announces nothing (a headless
// browser's PDF) finds it up to date too.
(function () {
  "use strict";
  const DATA = window.KESTRIX_DATA || {};
  const $ = (id) => document.getElementById(id);

  const head = document.createElement("header");
  head.id = "print-head";
  head.hidden = true;
  const sheet = document.createElement("section");
  sheet.id = "print-sheet";
  sheet.hidden = true;
  sheet.setAttribute("aria-hidden", "true");
  head.setAttribute("aria-hidden", "true");
  const main = document.querySelector("main");
  main.before(head);
  main.after(sheet);

  let core = null;
  const text = (el) => (el ? el.textContent.replace(/\s+/g, " ").trim() : "");
  const shown = (el, page) => {
    for (let e = el; e && e !== page; e = e.parentElement) {
      if (e.hidden) return false;
    }
    return true;
  };

  function element(tag, className, content) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (content !== undefined) e.textContent = content;
    return e;
  }

  function table(className, headings, rows) {
    const t = element("table", className);
    const h = t.createTHead().insertRow();
    for (const heading of headings) h.appendChild(element("th", "", heading));
    const body = t.createTBody();
    for (const row of rows) {
      const tr = body.insertRow();
      if (row.className) tr.className = row.className;
      for (const cell of row.cells) tr.insertCell().textContent = cell;
    }
    return t;
  }

  // The sizes the page shows, each list on show with the fields on show of its data source,
  // their provenance from data.js and a blank field's reason from its tooltip (the core's words).
  function addSizes(page) {
    page.querySelectorAll("select[data-source]").forEach((list) => {
      if (!shown(list, page) || list.selectedIndex < 0) return;
      const source = DATA[list.dataset.source] || { provenance: {} };
      core.tableAddSize(list.getAttribute("aria-label") || list.id,
                        list.options[list.selectedIndex].text);
      page.querySelectorAll(`input[data-source="${list.dataset.source}"][data-field]`).forEach((field) => {
        if (!shown(field, page)) return;
        core.tableAddValue(field.getAttribute("aria-label") || field.id, field.value,
                           source.provenance[field.dataset.field] || "",
                           field.value === "" ? field.title : "");
      });
    });
  }

  // The chosen option of each option group on show, and the calculators' inputs and results.
  function addCalculators(page) {
    const choices = [];
    page.querySelectorAll('[role="radiogroup"]').forEach((group) => {
      if (!shown(group, page)) return;
      const chosen = group.querySelector("input[type=radio]:checked");
      if (chosen && shown(chosen, page))
        choices.push([text(group.querySelector(".title")), text(chosen.parentElement)]);
    });
    if (choices.length) {
      core.tableAddSize("", "");
      for (const [caption, value] of choices) core.tableAddValue(caption, value, "", "");
    }
    const inputs = [];
    const results = [];
    for (const [name, captionName, result] of core.printedControls) {
      const el = page.querySelector(`#${name}`);
      if (!el || !shown(el, page)) continue;
      const isBox = el.tagName === "INPUT";
      const caption = captionName ? text($(captionName))
        : (isBox ? el.getAttribute("aria-label") || "" : "");
      (result ? results : inputs).push([caption, isBox ? el.value : text(el)]);
    }
    for (const [heading, values] of [["Inputs", inputs], ["Results", results]]) {
      if (!values.length) continue;
      core.tableAddSize(heading, "");
      for (const [caption, value] of values) core.tableAddValue(caption, value, "", "");
    }
  }

  // The drill table whole: columns of rows with the millimetres the core works out; its
  // columns' sources and the blank cells' reasons through the core like the fields'.
  function chart(page) {
    const grid = page.querySelector(".grid[data-source]");
    const source = grid && DATA[grid.dataset.source];
    if (!source || !source.rows.length) return null;
    const captions = core.drillCaptions.map((n) => text($(n)));
    const cell = (row, c) => (row[c] === null || row[c] === undefined ? "" : String(row[c]));
    const rows = source.rows.map((r) => [cell(r, 0), cell(r, 1), core.inchToMm(cell(r, 1)), cell(r, 2)]);
    core.tableAddSize("", "");
    for (let c = 0; c < 3 && c < source.columns.length; ++c) {
      const column = source.columns[c];
      const provenance = source.provenance[column] || "";
      const reasons = (source.blank || {})[column] || {};
      if (source.rows.some((r) => cell(r, c) !== "")) core.tableAddValue(captions[c], "1", provenance, "");
      source.rows.forEach((r, i) => {
        if (cell(r, c) === "")
          core.tableAddValue(captions[c], "", provenance,
                             core.blankNote(i + 1, reasons[String(i + 1)] || "", provenance));
      });
    }
    const columns = 3;
    const per = Math.ceil(rows.length / columns);
    const box = element("div", "chart");
    for (let k = 0; k < columns; ++k) {
      const t = table("", [], rows.slice(k * per, (k + 1) * per).map((r) => ({ cells: r })));
      // Two heading lines: the decimal equivalents over their inch and mm columns.
      t.tHead.replaceChildren();
      const top = t.tHead.insertRow();
      top.appendChild(element("th", "", captions[0]));
      top.appendChild(element("th", "", captions[1])).colSpan = 2;
      top.appendChild(element("th", "", captions[2]));
      const units = t.tHead.insertRow();
      for (const unit of ["", "in", "mm", ""]) units.appendChild(element("th", "", unit));
      box.appendChild(t);
    }
    return box;
  }

  function update() {
    if (!core) return;
    const page = document.querySelector("#pages > .page:not([hidden])");
    const tab = document.querySelector('.tab[aria-selected="true"]');
    if (!page) return;
    head.replaceChildren();
    const title = element("h1", "", text(tab));
    title.appendChild(element("span", "program", document.title));
    head.appendChild(title);

    sheet.replaceChildren();
    core.tableClear();
    const drills = chart(page);
    const chartSheet = drills ? JSON.parse(core.printSheet()) : null;
    core.tableClear();
    addSizes(page);
    addCalculators(page);
    const answer = JSON.parse(core.printSheet());
    if (drills) {
      sheet.appendChild(drills);
      answer.sources = chartSheet.sources.concat(answer.sources);
      answer.blanks = chartSheet.blanks.concat(answer.blanks);
    }
    document.body.classList.toggle("print-chart", !!drills);

    const rows = [];
    for (const g of answer.groups) {
      if (g.heading) rows.push({ className: "group", cells: [g.heading, g.size, ""] });
      // A result that names itself ("c = 3.6056") stands in the caption's column.
      for (const [caption, value, unit] of g.values)
        rows.push({ cells: caption ? [caption, value === "" ? "\u2013" : value, unit] : [value, "", unit] });
    }
    if (rows.length) {
      const values = element("div", "values");
      const halves = rows.length > 8 ? [rows.slice(0, Math.ceil(rows.length / 2)),
                                        rows.slice(Math.ceil(rows.length / 2))] : [rows];
      for (const half of halves) values.appendChild(table("", ["Field", "Value", "Unit"], half));
      sheet.appendChild(values);
    }
    if (answer.sources.length) {
      sheet.appendChild(element("h2", "", "Sources"));
      sheet.appendChild(table("sources", ["Values", "Source"],
                              answer.sources.map(([source, captions]) => ({ cells: [captions.join(", "), source] }))));
    }
    if (answer.blanks.length) {
      sheet.appendChild(element("h2", "", "Blank fields"));
      sheet.appendChild(table("blanks", ["Blank field", "Why it is blank"],
                              answer.blanks.map(([captions, reason]) => ({ cells: [captions.join(", "), reason] }))));
    }
    fit();
  }

  // One sheet whatever the printer's paper: the page's drawing scaled so that the title, the
  // drawing and the tables fit the shorter of A4 and Letter within their margins (249 by 180 mm),
  // the tables' text made smaller (never below 7 pt) where the drawing alone cannot give way.
  const MM = 96 / 25.4;
  function measure(el) {
    const saved = el.getAttribute("style");
    el.hidden = false;
    el.style.cssText = `display:block;position:absolute;left:-10000px;top:0;width:${180 * MM}px;font-size:8pt`;
    const h = el.offsetHeight;
    el.hidden = true;
    if (saved === null) el.removeAttribute("style"); else el.setAttribute("style", saved);
    return h;
  }
  function fit() {
    const root = document.documentElement;
    const available = 249 * MM - 24;
    root.classList.remove("print-small");
    let rest = measure(head) + measure(sheet);
    if (document.body.classList.contains("print-chart")) return;
    let zoom = Math.min(0.9, (available - rest) / 409);
    if (zoom < 0.6) {
      root.classList.add("print-small");
      rest = measure(head) + measure(sheet);
      zoom = Math.max(0.45, Math.min(0.9, (available - rest) / 409));
    }
    root.style.setProperty("--print-zoom", String(zoom));
  }

  // After a change, when the browser is idle: the frame that shows the change comes first.
  let pending = false;
  function later() {
    if (pending) return;
    pending = true;
    const run = () => { pending = false; update(); };
    if (window.requestIdleCallback) requestIdleCallback(run, { timeout: 500 });
    else setTimeout(run, 50);
  }

  // The sheet's look applies on screen too, where fit() measures it (hidden there).
  const style = document.querySelector('link[href="print.css"]');
  if (style) style.media = "all";

  // The page's own core, once it is ready; the sheet's sizes go to it as records.
  const page = window.kestrix;
  if (!page || !page.ready) return;
  page.ready.then(() => {
    const lookup = page.lookup();
    let rows = [];
    core = {
      tableClear: () => { rows = []; },
      tableAddSize: (heading, size) => { rows.push(["size", heading, size]); },
      tableAddValue: (name, value, provenance, blank) => {
        rows.push(["value", name, value, provenance, blank]);
      },
      printSheet: () => lookup.printSheet(page.records(rows)),
      inchToMm: lookup.inchToMm,
      blankNote: lookup.blankNote,
      printedControls: lookup.printedControls,
      drillCaptions: lookup.drillCaptions,
    };
    update();
    for (const type of ["input", "change", "click", "keyup"]) document.addEventListener(type, later, true);
    window.addEventListener("beforeprint", update);
    document.documentElement.dataset.printReady = "true";
  });
})();
