// The size finder and the copied size in the browser edition, worked by the keyboard: the same
// case table as the native tests (tests/refdata/core/finder_cases.tsv), through the
// WebAssembly core.
import test, { after, before } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { args } from "./run.mjs";
import { ENGINE, launch, openEdition } from "./browser.mjs";

// The table's columns: text, selections, drill, pages (see the file's head).
function finderCases() {
  const file = path.join(args.source, "tests/refdata/core/finder_cases.tsv");
  const cases = [];
  readFileSync(file, "utf8").split("\n").forEach((line, i) => {
    if (line === "" || line.startsWith("#")) return;
    const [text, selections, drill, pages] = line.split("\t");
    const picks = selections === "-" || selections === "!" ? [] :
      selections.split(" ").map((p) => p.split("="));
    const [first] = drill.split(" ");
    cases.push({
      line: i + 1, text, understood: selections !== "!", picks,
      drillKind: first[0], drill: first.slice(1), pages: pages === "-" ? [] : pages.split("|"),
    });
  });
  return cases;
}

// The thread table's columns: text, size, card's Thread line, words, checks (its file's head).
function threadCases() {
  const file = path.join(args.source, "tests/behaviour/threads.tsv");
  const cases = [];
  readFileSync(file, "utf8").split("\n").forEach((line, i) => {
    if (line === "" || line.startsWith("# ")) return;
    const [text, size, thread, words, checks] = line.split("\t");
    const values = checks === "-" ? [] : checks.split(" | ").map((c) => {
      const at = c.indexOf("=");
      return [c.slice(0, at), c.slice(at + 1)];
    });
    cases.push({ line: i + 1, text, size, thread, words, values });
  });
  return cases;
}

// The card's value against a printed one: a number printed to fewer places is compared at them.
function agrees(shown, printed) {
  const places = (t) => (/^\d*(\.\d*)?$/.test(t) && t !== "" ? (t.split(".")[1] || "").length : -1);
  const p = places(printed);
  const s = places(shown);
  if (p < 0 || s < 0 || s < p) return shown === printed;
  return Number(shown).toFixed(p) === Number(printed).toFixed(p);
}

let browser;
let edition;
let page;
before(async () => {
  browser = await launch();
  edition = await openEdition(browser.context, args.web);
  page = edition.page;
});
after(async () => {
  assert.deepEqual(edition.errors, []);
  await browser.close();
});

// What the page shows: every size list's item, the grid's current drill, the tab on show.
function state() {
  return page.evaluate(() => {
    const lists = {};
    document.querySelectorAll("select[data-source]").forEach((l) => {
      lists[l.id] = l.selectedIndex >= 0 ? l.options[l.selectedIndex].text : "";
    });
    const row = document.querySelector(".grid tr.current");
    const tab = document.querySelector("#SSTab1 .tab[aria-selected=true]");
    return { lists, drill: row ? row.cells[0].textContent : "", tab: tab.textContent };
  });
}

async function find(text) {
  await page.keyboard.press("Control+f");
  assert.equal(await page.evaluate(() => document.activeElement.id), "TextFindSize");
  await page.keyboard.press("Delete");
  if (text !== "") await page.keyboard.type(text);
  await page.keyboard.press("Enter");
}

test("Ctrl+F opens the finder over the window, Escape closes it, the button opens it", async () => {
  await page.click("#tab0");
  const before = await page.evaluate(() => document.querySelector("#pages").getBoundingClientRect().toJSON());
  await page.keyboard.press("Control+f");
  assert.equal(await page.isVisible("#FrameFindSize"), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), "TextFindSize");
  assert.deepEqual(await page.evaluate(() => document.querySelector("#pages").getBoundingClientRect().toJSON()), before);
  await page.keyboard.press("Escape");
  assert.equal(await page.isVisible("#FrameFindSize"), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), "tab0");
  assert.equal(await page.isVisible("#CommandFindSize"), true);
  await page.click("#CommandFindSize");
  assert.equal(await page.evaluate(() => document.activeElement.id), "TextFindSize");
  await page.click("#CommandFindClose");
  assert.equal(await page.isVisible("#FrameFindSize"), false);
});

test("every case of the shared table", async () => {
  const cases = finderCases();
  assert.ok(cases.length > 40);
  for (const c of cases) {
    const where = `case on line ${c.line}: "${c.text}"`;
    const before = await state();
    await find(c.text);
    const after = await state();
    const wanted = { ...before.lists };
    for (const [list, item] of c.picks) wanted[list] = item;
    assert.deepEqual(after.lists, wanted, where);
    const said = await page.textContent("#LabFindResult");
    if (c.pages.length > 0) {
      assert.equal(after.tab, c.pages[0], where);
      assert.ok(said.startsWith("Found "), where);
      assert.equal(after.drill, c.drillKind === "=" || c.drillKind === "~" ? c.drill : before.drill, where);
    } else {
      assert.equal(after.tab, before.tab, where);
      assert.equal(after.drill, before.drill, where);
      assert.ok(!said.startsWith("Found "), where);
    }
    // The bound fields follow the lists.
    for (const [list] of c.picks) {
      const shows = await page.evaluate((id) => {
        const l = document.getElementById(id);
        const field = document.querySelector(`input[data-source="${l.dataset.source}"][data-field]`);
        const source = window.KESTRIX_DATA[l.dataset.source];
        const cell = source.rows[l.selectedIndex][source.columns.indexOf(field.dataset.field)];
        return field.value === (cell === null ? "" : String(cell));
      }, list);
      assert.ok(shows, `${where}: ${list}`);
    }
  }
  await page.keyboard.press("Escape");
});

test("the finder's words match the native core's", async () => {
  await find("M6");
  assert.equal(await page.textContent("#LabFindResult"),
    "Found M6 on Screw Data (mm), Counterbored Holes.\n" +
    "The drill table has no metric drills: M6 is .2362 in.\n" +
    "Nearest smaller: 15/64 (.2344 in), 0.0018 in / 0.046 mm under.\n" +
    "Nearest larger: B (.2380 in), 0.0018 in / 0.045 mm over. B is shown.\n" +
    "M6 x 1 (coarse); also M6 x 0.75 (fine).");
  await page.keyboard.press("Escape");
});

test("Ctrl+Shift+C copies the shown size as a table", async () => {
  await find("1/4");
  await page.keyboard.press("Escape");
  await page.click("#tab6");
  const table = await page.evaluate(() => window.kestrix.sizeTable());
  const lines = table.split("\n").filter(Boolean);
  assert.equal(lines[0], "Wrench opening\t.250");
  assert.equal(lines.length, 7);
  for (const line of lines.slice(1)) {
    const cells = line.split("\t");
    assert.equal(cells.length, 4, line);
    if (cells[1] === "") assert.ok(cells[3].startsWith("No value"), line);
  }
  await page.click("#tab5");
  const drill = (await page.evaluate(() => window.kestrix.sizeTable())).split("\n");
  assert.equal(drill[0], "Drill Size\t1/4");
  assert.ok(drill[1].startsWith("Decimal Equivalents\t.2500\tinch\t"), drill[1]);
  await page.click("#tab3");
  assert.equal(await page.evaluate(() => window.kestrix.sizeTable()), "");
});

// Reading the clipboard back needs the permission only Chromium's driver grants.
test("Ctrl+Shift+C puts the table on the clipboard (Chromium only: its clipboard permission)",
     { skip: ENGINE !== "chromium" && "the clipboard is read through Chromium's permission" }, async () => {
  await find("1/4");
  await page.keyboard.press("Escape");
  await page.click("#tab6");
  const table = await page.evaluate(() => window.kestrix.sizeTable());
  await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.focus("#txtB");
  await page.keyboard.press("Control+Shift+C");
  await page.waitForFunction(async (want) => (await navigator.clipboard.readText()) === want, table);
});

// Every case of the shared thread table, as the window's test runs it: the card under the result
// with each row's value, the thread's words in the result, and what Ctrl+Shift+C copies (a row
// a line: name, value, unit, source) agreeing with the printed tables.
test("every case of the thread table: its card, its words and its copy", async () => {
  const cases = threadCases();
  assert.ok(cases.length > 40);
  for (const c of cases) {
    const where = `threads.tsv line ${c.line}: "${c.text}"`;
    await find(c.text);
    const said = await page.textContent("#LabFindResult");
    const words = c.words.slice(1);
    if (c.words[0] === "=") assert.ok(said.endsWith("\n" + words), `${where}: ${said}`);
    else if (c.words[0] === "~") assert.ok(said.includes(words), `${where}: ${said}`);
    else assert.ok(!said.includes("thread"), `${where}: ${said}`);
    const card = await page.evaluate(() => {
      const el = document.getElementById("TextFindCard");
      return { shown: !el.hidden && el.getClientRects().length > 0, text: el.textContent,
               copy: window.kestrix.shownTable() };
    });
    if (c.thread === "-") {
      assert.equal(card.shown, false, where);
      continue;
    }
    assert.equal(card.shown, true, where);
    assert.ok(card.text.startsWith(`Thread: ${c.thread}\n`), `${where}: ${card.text}`);
    const rows = card.copy.split("\n").filter(Boolean).map((r) => r.split("\t"));
    assert.equal(rows.length, 10, where);
    const byName = {};
    for (const cells of rows) {
      assert.equal(cells.length, 4, `${where}: ${cells.join("|")}`);
      assert.notEqual(cells[3], "", `${where}: no source for ${cells[0]}`);
      byName[cells[0]] = cells;
      assert.ok(card.text.includes(`${cells[0]}: ${cells[1] === "" ? "\u2013" : cells[1]}`), where);
    }
    assert.equal(byName.Thread[1], c.thread, where);
    for (const [name, value] of c.values) {
      const cells = byName[name];
      assert.ok(cells, `${where}: no row ${name}`);
      if (value === "") assert.ok(cells[1] === "" && cells[3].startsWith("No value"), `${where}: ${name}`);
      else assert.ok(agrees(cells[1], value), `${where}: ${name} ${cells[1]} against ${value}`);
    }
  }
  await page.keyboard.press("Escape");
  // Closed, the finder shows no card: the page's size is what is on show.
  await page.click("#tab5");
  assert.ok((await page.evaluate(() => window.kestrix.shownTable())).startsWith("Drill Size\t"));
});

test("Ctrl+Shift+C copies the card while the finder shows one (Chromium only: its clipboard permission)",
     { skip: ENGINE !== "chromium" && "the clipboard is read through Chromium's permission" }, async () => {
  await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await find("M8x1");
  const card = await page.evaluate(() => window.kestrix.shownTable());
  assert.ok(card.startsWith("Thread\tM8 x 1 (fine)\t\t"), card);
  await page.keyboard.press("Control+Shift+C");
  await page.waitForFunction(async (want) => (await navigator.clipboard.readText()) === want, card);
  await page.keyboard.press("Escape");
});
