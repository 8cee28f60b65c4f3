// Back, Forward and coming back: the page on show is in the address, so the browser's Back and
// Forward move between the pages shown and a link opens a page; the page, the sizes, the
// options, the drill and the boxes come back after a reload and on a second visit, from the
// browser's own storage, and a kept state that no longer fits the data is passed over. On the
// three touch screens and the desktop window.
import test, { after, before, describe } from "node:test";
import assert from "node:assert/strict";
import { args } from "./run.mjs";
import { indexUrl, launch, openEdition } from "./browser.mjs";
import { DESKTOP_PROFILE, TOUCH_PROFILES, browserOptions } from "./profiles.mjs";

const KEY = "tolvane-kestrix";

// What the page shows: the tab, every list's item, the chosen options, the boxes, the drill.
const state = (page) => page.evaluate(() => ({
  tab: document.querySelector("#SSTab1 .tab[aria-selected=true]").textContent,
  hash: location.hash,
  lists: Object.fromEntries(Array.from(document.querySelectorAll(".page select"),
    (l) => [l.id, l.selectedIndex >= 0 ? l.options[l.selectedIndex].text : ""])),
  options: Array.from(document.querySelectorAll(".page input[type=radio]:checked"), (o) => o.id),
  boxes: Object.fromEntries(Array.from(document.querySelectorAll(".page input[type=text]"), (b) => [b.id, b.value])),
  drill: document.querySelector("#DataGrid1 tr.current").cells[0].textContent,
  shownBoxes: Array.from(document.querySelectorAll("#PageRightAng input[type=text]"))
    .filter((b) => b.getClientRects().length > 0).map((b) => b.id),
}));

const reload = async (page) => {
  await page.reload();
  await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
};

for (const profile of [...TOUCH_PROFILES, DESKTOP_PROFILE]) describe(profile.name, () => {
  let browser;
  before(async () => {
    browser = await launch(browserOptions(profile));
  });
  after(async () => browser && (await browser.close()));
  const hit = (page, selector) => (profile.hasTouch ? page.tap(selector) : page.click(selector));

  test(`${profile.name}: Back and Forward move between the pages shown; an address opens its page`, async () => {
    const { page, errors } = await openEdition(browser.context, args.web);
    try {
      assert.equal((await state(page)).hash, "#screw-data-in");
      await hit(page, "#tab5");
      await hit(page, "#tab2");
      assert.equal((await state(page)).hash, "#counterbored-holes");
      await page.goBack();
      assert.equal((await state(page)).tab, "Decimal Equivalents");
      await page.goBack();
      assert.equal((await state(page)).tab, "Screw Data (in)");
      await page.goForward();
      assert.equal((await state(page)).tab, "Decimal Equivalents");
      // A page chosen by the finder is one more step.
      await page.keyboard.press("Control+f");
      await page.fill("#TextFindSize", ".500");
      await page.press("#TextFindSize", "Enter");
      const found = (await state(page)).tab;
      assert.notEqual(found, "Decimal Equivalents");
      await page.goBack();
      assert.equal((await state(page)).tab, "Decimal Equivalents");
      // A link to a page, opened afresh and on the same page.
      await page.goto("about:blank");
      await page.goto(`${indexUrl(args.web)}#socket-wrendh-clearance`);
      await page.waitForSelector("html[data-ready=true]");
      assert.equal((await state(page)).tab, "Socket Wrendh Clearance");
      await page.goto(`${indexUrl(args.web)}#box-wrench-clearance`);
      assert.equal((await state(page)).tab, "Box Wrench Clearance", "the address changed on the same page");
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test(`${profile.name}: the page, sizes, options, drill and boxes come back after a reload and on the next visit`, async () => {
    const { page, errors } = await openEdition(browser.context, args.web);
    try {
      await hit(page, "#tab1");
      await page.selectOption("#ComboScrDatMM", { label: "M10" });
      await hit(page, "#tab8");
      await hit(page, "label[for=OptSW_SDrive_500]");
      await page.selectOption("#ComboSDrive_500", { index: 3 });
      await hit(page, "#tab3");
      await hit(page, "label[for=OptRA_Sa_A]");
      await page.fill("#TextRAside_a", "7.5");
      await page.fill("#TextRA_angA", "30");
      await page.keyboard.press("Control+f");
      await page.fill("#TextFindSize", "F");
      await page.press("#TextFindSize", "Enter");
      await hit(page, "#tab3");
      const before = await state(page);
      assert.equal(before.drill, "F");
      assert.deepEqual(before.shownBoxes, ["TextRAside_a", "TextRA_angA"]);
      const fields = () => page.evaluate(() => Array.from(document.querySelectorAll("input[data-field]"), (f) => f.value));
      const values = await fields();
      await reload(page);
      assert.deepEqual(await state(page), before);
      assert.deepEqual(await fields(), values, "the fields show the sizes' rows");
      // The next visit: a new tab of the same browser.
      const second = await openEdition(browser.context, args.web, { keep: true });
      assert.deepEqual(await state(second.page), before);
      await second.page.close();
      // Calculate still works from the boxes that came back.
      await hit(page, "#CommandRightAng");
      assert.equal(await page.textContent("#Labside_b"), "b = 12.9904");
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test(`${profile.name}: a kept state that no longer fits the data is passed over, never shown as something else`, async () => {
    const { page, errors } = await openEdition(browser.context, args.web);
    try {
      const fresh = await state(page);
      const keep = (value) => page.evaluate(([key, v]) => {
        window.kestrix.forget();
        localStorage.setItem(key, typeof v === "string" ? v : JSON.stringify(v));
      }, [KEY, value]);
      // Sizes, options, drills, pages and boxes that are not there, or of the wrong kind.
      await keep({ version: 1, page: "no-such-page",
                   lists: { ComboScrDatMM: "M99", ComboScrewData: 7, NoSuchList: "M6", TextRAside_a: "1/4" },
                   options: ["NoSuchOption", "ComboScrewData", 42], drills: { DataGrid1: "#0" },
                   boxes: { TextRAside_a: "2.5", txtPanHmm: "99", ComboScrewData: "1/4", NoSuchBox: "1" } });
      await reload(page);
      const now = await state(page);
      assert.deepEqual({ ...now, boxes: {} }, { ...fresh, boxes: {} });
      assert.deepEqual(now.boxes, { ...fresh.boxes, TextRAside_a: "2.5" }, "only the box that is still a box");
      // Another format, or no format at all: nothing of it.
      for (const kept of [{ version: 2, page: "decimal-equivalents", lists: { ComboScrDatMM: "M10" } },
                          "{not json", "null", "[1,2]"]) {
        await keep(kept);
        await reload(page);
        assert.deepEqual(await state(page), fresh, JSON.stringify(kept));
      }
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});
