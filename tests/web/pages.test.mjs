// The browser edition's pages against the generated data and the desktop's behaviour: start-up
// selections, the size lists, the drive switch, the grid, tooltips and blank marks, the
// option pages, the tabs and the keyboard, the input-error box, the web link and EXIT.
import test, { after, before } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { args } from "./run.mjs";
import { launch, openEdition } from "./browser.mjs";

// The CSV files read here on their own, so the page is checked against the data, not itself.
function readCsv(table) {
  const text = readFileSync(path.join(args.source, "data", `${table}.csv`), "utf8");
  const rows = [];
  for (const line of text.split(/\r?\n/)) {
    if (line === "") continue;
    const cells = [];
    let cell = "";
    let quoted = false;
    for (let i = 0; i < line.length; ++i) {
      const ch = line[i];
      if (quoted) {
        if (ch === '"' && line[i + 1] === '"') { cell += '"'; ++i; }
        else if (ch === '"') quoted = false;
        else cell += ch;
      } else if (ch === '"') quoted = true;
      else if (ch === ",") { cells.push(cell); cell = ""; }
      else cell += ch;
    }
    cells.push(cell);
    rows.push(cells);
  }
  return { header: rows[0], rows: rows.slice(1) };
}

let browser;
let edition;
let page;
before(async () => {
  browser = await launch();
  edition = await openEdition(browser.context, args.web);
  page = edition.page;
});
after(async () => browser && (await browser.close()));

const value = (id) => page.inputValue(`#${id}`);
const visible = (id) => page.isVisible(`#${id}`);
const selectedText = (id) => page.evaluate((i) => {
  const list = document.getElementById(i);
  return list.selectedIndex < 0 ? null : list.options[list.selectedIndex].text;
}, id);
async function showTab(index) {
  await page.click(`#tab${index}`);
}
async function tabOf(id) {
  return page.evaluate((i) => window.KESTRIX_CONFIG.pages.indexOf(document.getElementById(i).closest(".page").id), id);
}

test("start-up: Form_Load's selections, modes and design texts", async () => {
  assert.equal(await page.getAttribute("#tab0", "aria-selected"), "true");
  assert.equal(await selectedText("ComboScrewData"), "#0");
  assert.equal(await selectedText("ComboScrDatMM"), "M4");
  const mm = readCsv("screw_data_mm");
  await showTab(1);
  assert.equal(await value("txtPanHmm"), mm.rows[5][mm.header.indexOf("PanHmm")]);
  for (const [list, text] of [["ComboSDrive_250", ".188"], ["ComboSDrive_375", ".250"],
                              ["ComboSDrive_500", ".375"], ["ComboSDrive_750", "1.250"]]) {
    assert.equal(await selectedText(list), text, list);
  }
  await showTab(3);
  assert.equal(await value("TextRAside_a"), "2.0");
  assert.equal(await value("TextRAside_b"), "3.0");
  for (const box of ["TextRAside_c", "TextRA_angA", "TextRA_angB"]) assert.equal(await visible(box), false, box);
  for (const label of ["LabRA_inp_side_c", "LabRA_inp_angA", "LabRA_inp_angB"]) {
    assert.equal(await page.getAttribute(`#${label}`, "aria-disabled"), "true", label);
    assert.equal(await visible(label), true, label);
  }
  await showTab(4);
  assert.equal(await page.textContent("#LabTriFun_AngA"), "Sin A = ");
  assert.equal(await visible("TextTriFun_base"), false);
  assert.equal(await visible("LineBase"), false);
  assert.equal(await page.getAttribute("#LabTriFun_base", "aria-disabled"), "true");
  await showTab(0);
});

test("the first paint needs index.html alone: the first page and its drawing are in it, the other pages load once it answers", async () => {
  // The paint is when the frame was made; the screen may show it later on a busy machine.
  const times = await page.evaluate(() => ({
    paint: ((e) => e.paintTime ?? e.startTime)(performance.getEntriesByName("first-contentful-paint")[0]),
    later: performance.getEntriesByName("kestrix-later")[0].startTime,
    ready: performance.getEntriesByName("kestrix-ready")[0].startTime,
  }));
  assert.ok(times.paint <= times.ready && times.ready <= times.later, JSON.stringify(times));
  // The first drawing is part of the document, named and described as a picture is.
  const drawing = await page.evaluate(() => {
    const d = document.getElementById("ImageScrewData_in");
    return { tag: d.tagName, role: d.getAttribute("role"), name: d.getAttribute("aria-label"),
             description: d.querySelector(":scope > title").textContent,
             shapes: d.querySelectorAll("path, line, polygon, polyline").length,
             texts: Array.from(d.querySelectorAll("text"), (t) => t.textContent).join(""),
             height: d.getBoundingClientRect().height };
  });
  const ui = readFileSync(path.join(args.source, "refdata/pages/screwdatainpage.ui"), "utf8");
  const svg = readFileSync(path.join(args.source, "assets/ImageScrewData_in.svg"), "utf8");
  assert.equal(drawing.tag, "svg");
  assert.equal(drawing.role, "img");
  assert.ok(ui.includes(`>${drawing.name}</string>`), drawing.name);
  assert.ok(ui.includes(`>${drawing.description}</string>`), drawing.description);
  assert.equal(drawing.shapes, (svg.match(/<(path|line|polygon|polyline)\b/g) || []).length);
  assert.equal(drawing.texts, Array.from(svg.matchAll(/<text\b[^>]*>([^<]*)<\/text>/g), (m) => m[1]).join(""));
  assert.equal(drawing.height, 319);
  // Every page's drawing is in the document too: no file to wait for when a tab is shown.
  assert.deepEqual(await page.evaluate(() => Array.from(document.querySelectorAll(".picture"), (d) => d.tagName)),
                   Array(8).fill("svg"));
});

test("every size list: first, middle and last size show their rows, with provenance tooltips and blank marks", async () => {
  const lists = await page.evaluate(() => Array.from(document.querySelectorAll("select[data-source]"))
    .map((l) => ({ id: l.id, source: l.dataset.source, count: l.options.length })));
  assert.equal(lists.length, 10);
  const data = await page.evaluate(() => window.KESTRIX_DATA);
  let blanks = 0;
  for (const list of lists) {
    const tab = await tabOf(list.id);
    await showTab(tab);
    const csv = readCsv(data[list.source].table);
    assert.equal(csv.rows.length, list.count, `${list.id}: one row per size`);
    const fields = await page.evaluate((s) => Array.from(document.querySelectorAll(`input[data-source="${s}"]`))
      .map((f) => ({ id: f.id, column: f.dataset.field })), list.source);
    // A socket drive's list shows once its drive is chosen.
    const drive = list.id.startsWith("ComboSDrive_") ? list.id.replace("ComboSDrive_", "") : null;
    if (drive) await page.check(drive === "250" ? "#OptSW_250" : `#OptSW_SDrive_${drive}`);
    for (const index of [0, Math.floor((list.count - 1) / 2), list.count - 1]) {
      await page.selectOption(`#${list.id}`, { index });
      for (const f of fields) {
        const expected = csv.rows[index][csv.header.indexOf(f.column)];
        assert.equal(await value(f.id), expected, `${list.id} item ${index}: ${f.id}`);
        const title = await page.getAttribute(`#${f.id}`, "title");
        const provenance = data[list.source].provenance[f.column];
        if (expected === "") {
          // A blank field says why, in the words of its data: the standard does not define
          // the size, or no public source gives it.
          ++blanks;
          assert.equal(await page.getAttribute(`#${f.id}`, "placeholder"), "\u2013");
          const reason = ((data[list.source].blank || {})[f.column] || {})[String(index + 1)];
          assert.ok(reason, `${list.id} item ${index}: ${f.id} has a recorded reason`);
          const kind = reason.startsWith("not defined:")
            ? "No value: the standard does not define this size"
            : "No value: no public source gives it";
          assert.ok(title.startsWith(kind), `${f.id}: ${title}`);
          const detail = reason.slice(reason.indexOf(":") + 1).trim().replace(/\.+$/, "");
          assert.ok(title.includes(detail), `${f.id}: the reason's words`);
        } else {
          assert.equal(title, provenance, `${f.id}: provenance tooltip`);
        }
      }
    }
  }
  assert.ok(blanks > 0, "some fields are blank");
  await page.check("#OptSW_250");
});

test("the look-up core runs in the page: its steps, its words, its drive switch", async () => {
  const core = await page.evaluate(() => {
    const c = window.kestrix.lookup();
    return {
      start: c.start().writes,
      optionWrites: ["OptRA_ab", "OptSine"].map((o) => c.chooseOption(o).writes),
      overflow: c.selectionStep("SocketDrive375", 32767, 7, 13),
      last: c.selectionStep("SocketDrive375", 12, 1, 13),
      notDefined: c.blankNote(1, "not defined: B18.6.3 has no #0 hex head.", ""),
      fromProvenance: c.blankNote(3, "", "no public source: none found"),
      noRow: c.blankNote(0, "", ""),
      drive: c.chooseOption("OptSW_SDrive_500").writes,
      mark: c.blankMark,
    };
  });
  // The desktop's own texts (tests/refdata), character for character.
  // Form_Load: the size lists' selections, and in their places the Click writes of the
  // triangle's and then the trigonometry page's option.
  assert.deepEqual(core.start.slice(0, 2), [
    { control: "ComboScrewData", property: "selection", index: 0 },
    { control: "ComboScrDatMM", property: "selection", index: 5 }]);
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  const at = (writes) => core.start.findIndex((_, i) => writes.every((w, k) => same(core.start[i + k], w)));
  const [triangle, trig] = core.optionWrites;
  assert.ok(triangle.length > 0 && trig.length > 0);
  const a = at(triangle);
  const b = at(trig);
  assert.ok(a >= 0 && b >= a + triangle.length, `option writes at ${a} and ${b}`);
  const rest = core.start.filter((_, i) => (i < a || i >= a + triangle.length) && (i < b || i >= b + trig.length));
  assert.ok(rest.every((w) => w.property === "selection"));
  assert.deepEqual(core.overflow, { row: 7, message: "Overflow: item 32767 of the size list of table " +
    "\"SocketDrive375\" has no row number (the row number would pass 32767); nothing was moved." });
  assert.deepEqual(core.last, { row: 13 });
  assert.equal(core.notDefined, "No value: the standard does not define this size\n(B18.6.3 has no #0 hex head).");
  assert.equal(core.fromProvenance, "No value: no public source gives it\n(none found).");
  assert.equal(core.noRow, "No value: the database has no row for this size.");
  assert.equal(core.mark, "\u2013");
  assert.deepEqual(core.drive[0], { control: "TxtSW_SDrive", property: "text", text: ".500" });
  assert.deepEqual(core.drive.filter((w) => w.flag).map((w) => w.control),
                   ["ComboSDrive_500", "txtNs3", "txtMs3", "txtKs3", "txtLs3", "txtPs3"]);
});

test("moving one data source leaves the others alone", async () => {
  await showTab(2);
  await page.selectOption("#ComboCB_in", { index: 3 });
  const mm = await value("txtCB_dia_mm");
  await page.selectOption("#ComboCB_in", { index: 4 });
  assert.equal(await value("txtCB_dia_mm"), mm);
});

test("the drive switch keeps each drive's own size", async () => {
  await showTab(8);
  await page.check("#OptSW_SDrive_500");
  assert.equal(await value("TxtSW_SDrive"), ".500");
  await page.selectOption("#ComboSDrive_500", { label: ".750" });
  await page.check("#OptSW_250");
  await page.check("#OptSW_SDrive_500");
  assert.equal(await selectedText("ComboSDrive_500"), ".750");
  const shown = await page.evaluate(() => ({
    lists: Array.from(document.querySelectorAll("select[id^=ComboSDrive_]")).filter((e) => !e.hidden).map((e) => e.id),
    fields: Array.from(document.querySelectorAll("input[data-source^=DataEnvSocket]")).filter((e) => !e.hidden).map((e) => e.id),
  }));
  assert.deepEqual(shown.lists, ["ComboSDrive_500"]);
  assert.deepEqual(shown.fields.sort(), ["txtKs3", "txtLs3", "txtMs3", "txtNs3", "txtPs3"]);
  await page.fill("#TxtSW_SDrive", "typed");
  await page.check("#OptSW_SDrive_750");
  assert.equal(await value("TxtSW_SDrive"), ".750");
  await page.check("#OptSW_250");
});

test("the grid shows every row of the drill table, first at the top, and scrolls to the last", async () => {
  await showTab(5);
  const csv = readCsv("Decimal Equivlents");
  const rows = await page.evaluate(() => Array.from(document.querySelectorAll("#DataGrid1 tr"))
    .map((tr) => Array.from(tr.cells).map((td) => td.textContent)));
  assert.deepEqual(rows, csv.rows);
  const firstTop = await page.evaluate(() => document.querySelector("#DataGrid1 tr").getBoundingClientRect().top -
    document.getElementById("DataGrid1").getBoundingClientRect().top);
  assert.ok(firstTop >= 0 && firstTop < 4, "first row at the top");
  await page.focus("#DataGrid1");
  await page.keyboard.press("Control+End");
  const lastShown = await page.evaluate(() => {
    const grid = document.getElementById("DataGrid1");
    const last = grid.querySelector("tr:last-child").getBoundingClientRect();
    const box = grid.getBoundingClientRect();
    return last.bottom <= box.bottom + 1 && last.top >= box.top;
  });
  assert.ok(lastShown, "last row scrolled into view");
});

test("the input-error box: application title, the message, one OK button with the focus", async () => {
  await showTab(3);
  await page.check("#OptRA_ab");
  await page.fill("#TextRAside_a", "0");
  const labels = await page.textContent("#Labside_a");
  await page.click("#CommandRightAng");
  await page.waitForSelector("#dialog:not([hidden])");
  assert.equal(await page.textContent("#dialog-title"), "Tolvane Fastener Kestrix");
  assert.equal(await page.textContent("#dialog-text"), "ERROR INPUT - Side a or b can't be Less than or equal to 0  ");
  assert.equal(await page.evaluate(() => document.querySelectorAll("#dialog button").length), 1);
  assert.equal(await page.evaluate(() => document.activeElement.id), "dialog-ok");
  assert.equal(await page.textContent("#dialog-ok"), "OK");
  assert.equal(await page.getAttribute("#dialog .dialog", "aria-modal"), "true");
  // Modal: Tab stays on OK, the window takes no input.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "dialog-ok");
  assert.equal(await page.evaluate(() => document.getElementById("FormMainTolvane_Kestrix").inert), true);
  await page.keyboard.press("Enter");
  await page.waitForSelector("#dialog", { state: "hidden" });
  assert.equal(await page.textContent("#Labside_a"), labels);
  assert.equal(await page.evaluate(() => document.activeElement.id), "CommandRightAng");
  await page.fill("#TextRAside_a", "2.0");
});

test("option pages: exactly the chosen mode's boxes shown and captions enabled", async () => {
  await showTab(3);
  const modes = { OptRA_ab: ["TextRAside_a", "TextRAside_b"], OptRA_Sc_B: ["TextRAside_c", "TextRA_angB"],
                  OptRA_Sb_A: ["TextRAside_b", "TextRA_angA"] };
  const label = { TextRAside_a: "LabRA_inp_side_a", TextRAside_b: "LabRA_inp_side_b", TextRAside_c: "LabRA_inp_side_c",
                  TextRA_angA: "LabRA_inp_angA", TextRA_angB: "LabRA_inp_angB" };
  for (const [option, boxes] of Object.entries(modes)) {
    await page.check(`#${option}`);
    for (const [box, caption] of Object.entries(label)) {
      const shown = boxes.includes(box);
      assert.equal(await visible(box), shown, `${option}: ${box}`);
      assert.equal(await page.getAttribute(`#${caption}`, "aria-disabled"), shown ? "false" : "true");
    }
  }
  await page.check("#OptRA_ab");
  await showTab(4);
  await page.check("#OptCosine");
  assert.equal(await page.textContent("#LabTriFun_AngA"), "Cos A = ");
  assert.equal(await visible("TextTrifun_side"), false);
  assert.equal(await visible("LineSide"), false);
  await page.check("#OptSine");
});

test("tabs: two rows, arrows and Home/End, the selected row next to the page, state kept", async () => {
  await showTab(3);
  await page.fill("#TextRAside_b", "4.5");
  await page.focus("#tab3");
  await page.keyboard.press("ArrowRight");
  assert.equal(await page.getAttribute("#tab4", "aria-selected"), "true");
  assert.equal(await page.evaluate(() => document.activeElement.id), "tab4");
  await page.keyboard.press("End");
  assert.equal(await page.getAttribute("#tab8", "aria-selected"), "true");
  const tops = await page.evaluate(() => [0, 1].map((r) => document.getElementById(`SSTab1_row${r}`).offsetTop));
  assert.deepEqual(tops, [0, 20], "the second row stands next to the page");
  await page.keyboard.press("Home");
  await page.keyboard.press("ArrowLeft");
  assert.equal(await page.getAttribute("#tab0", "aria-selected"), "true");
  await showTab(3);
  assert.equal(await value("TextRAside_b"), "4.5");
  await page.fill("#TextRAside_b", "3.0");
});

test("keyboard order: tab row, web link, EXIT, then the page in the desktop's order, with the .ui's names", async () => {
  await showTab(3);
  await page.focus("#tab3");
  const order = ["Command1", "CommandExit", "TextRAside_a", "TextRAside_b", "CommandRightAng", "OptRA_ab"];
  for (const id of order) {
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), id);
  }
  assert.equal(await page.getAttribute("#TextRAside_a", "aria-label"), "Side a");
  assert.equal(await page.getAttribute("#ComboScrewData", "aria-label"), "Screw size");
  assert.equal(await page.getAttribute("#txtTrussH", "aria-label"), "Truss head height");
  // The focus is drawn: round an option's caption, and on a box.
  assert.notEqual(await page.evaluate(() =>
    getComputedStyle(document.activeElement.nextElementSibling).outlineStyle), "none");
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Shift+Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "TextRAside_a");
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle), "none");
});

test("every control of the .ui files is an element with its objectName as id, at its geometry", async () => {
  const files = [["refdata/pages"], ["calc/pages"]].flatMap(([dir]) =>
    readdirSync(path.join(args.source, dir)).filter((f) => f.endsWith(".ui")).map((f) => path.join(dir, f)));
  files.push("app/formmain.ui");
  let checked = 0;
  for (const file of files) {
    const text = readFileSync(path.join(args.source, file), "utf8");
    const widgets = [...text.matchAll(/<widget class="([^"]+)" name="([^"]+)">\s*<property name="geometry">\s*<rect>\s*<x>(-?\d+)<\/x>\s*<y>(-?\d+)<\/y>\s*<width>(\d+)<\/width>\s*<height>(\d+)<\/height>/g)];
    for (const [, cls, name, x, y, w, h] of widgets) {
      if (cls === "QWidget") continue; // a page's own root
      const box = await page.evaluate((id) => {
        const el = document.getElementById(id);
        if (!el) return null;
        const target = el.type === "radio" ? el.parentElement : el;
        const st = target.style;
        return { left: st.left, top: st.top, width: st.width, height: st.height,
                 auto: target.classList.contains("auto") };
      }, name);
      assert.ok(box, `${file}: ${name} has no element`);
      assert.equal(box.left, `${x}px`, `${name} left`);
      assert.equal(box.top, `${y}px`, `${name} top`);
      if (!box.auto) {
        assert.equal(box.width, `${w}px`, `${name} width`);
        assert.equal(box.height, `${h}px`, `${name} height`);
      }
      ++checked;
    }
  }
  assert.ok(checked > 200, `${checked} controls checked`);
});

test("a window narrower than 768 px gets the touch layout; from 768 px the window scales down whole", async () => {
  await page.setViewportSize({ width: 420, height: 700 });
  await page.waitForTimeout(50);
  assert.equal(await visible("narrow"), false);
  const reflowed = await page.evaluate(() => ({
    sideways: document.documentElement.scrollWidth > innerWidth,
    transform: getComputedStyle(document.getElementById("FormMainTolvane_Kestrix")).transform,
    position: getComputedStyle(document.getElementById("TextRAside_a")).position,
  }));
  assert.deepEqual(reflowed, { sideways: false, transform: "none", position: "relative" });
  // A mouse on a window just too narrow for the desktop window and its margin.
  await page.setViewportSize({ width: 770, height: 640 });
  await page.waitForTimeout(50);
  assert.equal(await visible("narrow"), true);
  const inside = await page.evaluate(() => {
    const r = document.getElementById("FormMainTolvane_Kestrix").getBoundingClientRect();
    return r.left >= 0 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
  });
  assert.ok(inside, "nothing cut off");
  await page.setViewportSize({ width: 1024, height: 640 });
  await page.waitForTimeout(50);
  assert.equal(await visible("narrow"), false);
});

test("the web link opens the product page; EXIT closes or says how", async () => {
  const [popup] = await Promise.all([page.context().waitForEvent("page"), page.click("#Command1")]);
  await popup.waitForLoadState();
  assert.match(popup.url(), /tolvane-kestrix\.html$/);
  assert.match(await popup.title(), /Tolvane Kestrix/);
  await popup.close();
  await page.click("#CommandExit");
  const closed = await page.waitForEvent("close", { timeout: 1000 }).then(() => true, () => false);
  if (!closed) {
    await page.waitForSelector("#dialog:not([hidden])");
    assert.match(await page.textContent("#dialog-text"), /close its tab or window/);
    await page.keyboard.press("Enter");
  }
  assert.deepEqual(edition.errors, []);
});
