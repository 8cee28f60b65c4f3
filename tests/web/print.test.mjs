// The browser's own print of every page, as Chromium writes it to PDF with the print style
// sheet, read back with poppler-utils: one sheet, the page's title, every value on show found
// as text, the sources and the blank fields' reasons, fonts embedded, no raster image; on the
// drill page every drill with its decimals and every tap.
import test from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { args } from "./run.mjs";
import { launch, openEdition } from "./browser.mjs";

const poppler = (tool, ...rest) => execFileSync(tool, rest, { encoding: "utf8" });
const flat = (s) => s.replace(/\s+/g, " ").trim();
// pdffonts' and pdfimages' rows after their two heading lines.
const rows = (out) => out.split("\n").filter((l) => l.trim()).slice(2);

// The calculators' results: captions the core writes.
const RESULTS = ["Labside_a", "Labside_b", "Labside_c", "LabangA", "LabangB", "LabRA_area",
  "LabTriFun_AngA", "LabTriFun_Adeg", "LabDecEqu_output_mm", "LabDecEqu_output_in"];

async function shownValues(page) {
  return page.evaluate((results) => {
    const on = document.querySelector("#pages > .page:not([hidden])");
    const shown = (el) => {
      for (let e = el; e && e !== on; e = e.parentElement) if (e.hidden) return false;
      return true;
    };
    const values = [];
    on.querySelectorAll("input.edit").forEach((b) => { if (shown(b) && b.value) values.push(b.value); });
    on.querySelectorAll("select").forEach((l) => {
      if (shown(l) && l.selectedIndex >= 0) values.push(l.options[l.selectedIndex].text);
    });
    for (const id of results) {
      const label = on.querySelector(`#${id}`);
      if (label && shown(label) && label.textContent.trim()) values.push(label.textContent.trim());
    }
    return values;
  }, RESULTS);
}

async function printed(page, file, announced = true) {
  // As a browser does when it prints: the sheet is written for the page as it is now. A print
  // that announces nothing finds the sheet written when the browser was last idle.
  if (announced) await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  else await page.evaluate(() => new Promise((r) => requestIdleCallback(() => requestIdleCallback(r))));
  await page.pdf({ path: file, preferCSSPageSize: true });
  const info = poppler("pdfinfo", file);
  const text = poppler("pdftotext", "-raw", file, "-");
  return { pages: Number(/^Pages:\s+(\d+)/m.exec(info)[1]), text, flatText: flat(text) };
}

function checkVectorsAndFonts(file) {
  const fonts = rows(poppler("pdffonts", file));
  assert.ok(fonts.length > 0, "no fonts");
  for (const f of fonts) {
    const columns = f.trim().split(/\s+/);
    assert.equal(columns[columns.length - 5], "yes", `font not embedded: ${f}`);
  }
  assert.deepEqual(rows(poppler("pdfimages", "-list", file)), [], "raster images in the PDF");
}

test("every page prints on one sheet with its values, sources and blank reasons", async () => {
  const browser = await launch();
  const out = mkdtempSync(path.join(tmpdir(), "kestrix-print-"));
  try {
    const { page, errors } = await openEdition(browser.context, args.web);
    await page.waitForSelector("html[data-print-ready=true]", { timeout: 20000 });
    // A size with blank fields on the first page.
    await page.selectOption("#ComboScrewData", { label: "3/4" });
    // A calculation on the triangle page.
    await page.click("#tab3");
    await page.click("#OptRA_ac");
    await page.fill("#TextRAside_a", "3");
    await page.fill("#TextRAside_c", "5");
    await page.click("#CommandRightAng");
    for (let k = 0; k < 9; ++k) {
      await page.click(`#tab${k}`);
      const title = flat(await page.textContent(`#tab${k}`));
      const file = path.join(out, `page${k + 1}.pdf`);
      const sheet = await printed(page, file);
      assert.equal(sheet.pages, 1, `${title}: ${sheet.pages} sheets`);
      assert.ok(sheet.flatText.startsWith(title), `${title}: the title first`);
      for (const value of await shownValues(page))
        assert.ok(sheet.flatText.includes(flat(value)), `${title}: "${value}" not on the sheet`);
      checkVectorsAndFonts(file);
      // No tabs or buttons on paper.
      assert.ok(!sheet.flatText.includes("Tolvane on the Web"), `${title}: the web link printed`);
      assert.ok(!sheet.flatText.includes("EXIT"), `${title}: EXIT printed`);
      // A look-up page names where its values come from, or why they are blank.
      if (k !== 3 && k !== 4)
        assert.ok(sheet.flatText.includes("Sources") || sheet.flatText.includes("Blank fields"),
                  `${title}: neither sources nor blank reasons`);
    }
    // The first page's blank fields with their reasons, its sources from data.js; printed
    // without a word to the page, after a change.
    await page.click("#tab0");
    await page.selectOption("#ComboScrewData", { label: "5/8" });
    const first = await printed(page, path.join(out, "blank.pdf"), false);
    assert.ok(first.flatText.includes("5/8"));
    assert.ok(first.flatText.includes("Blank fields"));
    assert.ok(first.flatText.includes("Binder head height"));
    assert.ok(first.flatText.includes("ASME B18.6.3 slotted truss head machine screws, head height H; max"));
    assert.ok(first.flatText.includes("inch"));
    // The triangle's inputs and results.
    await page.click("#tab3");
    const triangle = await printed(page, path.join(out, "triangle.pdf"));
    for (const s of ["Side a and hypotenuse c", "b = 4", "c = 5", "Area = 6", "36.87", "53.13"])
      assert.ok(triangle.flatText.includes(s), `triangle: ${s}`);
    assert.deepEqual(errors, []);
  } finally {
    rmSync(out, { recursive: true, force: true });
    await browser.close();
  }
});

test("the drill page prints the whole chart with millimetres, taps and sources", async () => {
  const browser = await launch();
  const out = mkdtempSync(path.join(tmpdir(), "kestrix-print-"));
  try {
    const { page, errors } = await openEdition(browser.context, args.web);
    await page.waitForSelector("html[data-print-ready=true]", { timeout: 20000 });
    await page.click("#tab5");
    const file = path.join(out, "drills.pdf");
    const sheet = await printed(page, file);
    assert.equal(sheet.pages, 1);
    checkVectorsAndFonts(file);
    const words = new Set(sheet.text.split(/\s+/).map((w) => w.replace(/,+$/, "")));
    const rowsOf = await page.evaluate(() => {
      const grid = document.querySelector(".grid[data-source]");
      return window.KESTRIX_DATA[grid.dataset.source].rows;
    });
    assert.equal(rowsOf.length, 138);
    let taps = 0;
    for (const [drill, inch, tap] of rowsOf) {
      assert.ok(words.has(drill), `drill ${drill}`);
      assert.ok(words.has(inch), `decimal ${inch}`);
      for (const one of (tap || "").split(", ").filter(Boolean)) {
        assert.ok(words.has(one), `tap ${one}`);
        ++taps;
      }
    }
    assert.ok(taps > 20);
    // The millimetres as the desktop prints them (the core's rounding, ties to even).
    for (const mm of ["0.343", "1.588", "6.350", "12.700"]) assert.ok(words.has(mm), `mm ${mm}`);
    assert.ok(sheet.flatText.includes("ASME B94.11M"));
    assert.ok(sheet.flatText.includes("Blank fields"));
    // The converters' values are on the sheet too.
    assert.ok(sheet.flatText.includes("converts to .0 mm"));
    assert.deepEqual(errors, []);
  } finally {
    rmSync(out, { recursive: true, force: true });
    await browser.close();
  }
});
