// What the user looks for is on the screen, on a phone upright and on its side, a tablet and the
// desktop window: the drill the finder found inside the grid's box from any page and after any
// earlier find; the tab strip at the very top however far the page is scrolled; the finder's
// words fitting the device and, on touch, out of the way of the values it found; and after
// Calculate (or an input error closed) the triangle's results with the inputs they came from.
import test, { after, before, describe } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { args } from "./run.mjs";
import { launch, openEdition } from "./browser.mjs";
import { DESKTOP_PROFILE, TOUCH_PROFILES, browserOptions } from "./profiles.mjs";

const PROFILES = [...TOUCH_PROFILES, DESKTOP_PROFILE];
const touch = (profile) => !!profile.hasTouch;

// The finder's words as sizefinder.ui gives them (the desktop's, and the touch screen's).
function finderWords() {
  const ui = readFileSync(path.join(args.source, "app/sizefinder.ui"), "utf8");
  const property = (name) => ui.match(new RegExp(`name="${name}"[^>]*>\\s*<string>([^<]*)</string>`))[1];
  return { desktop: property("text").replace(/&amp;/g, "&"), touch: property("kxTouchText") };
}

// Opens the finder as the profile's user would, and finds a text.
async function find(page, profile, text) {
  if (!(await page.isVisible("#TextFindSize"))) {
    const folded = await page.evaluate(() => document.getElementById("FrameFindSize").matches(".folded:not([hidden])"));
    const opener = folded ? "#LabFindResult" : "#CommandFindSize";
    await (touch(profile) ? page.tap(opener) : page.click(opener));
  }
  await page.fill("#TextFindSize", text);
  await page.press("#TextFindSize", "Enter");
  await frames(page);
}

// Two frames: the grid's row set once it is laid out, the touch layout's scrolling done.
const frames = (page) => page.evaluate(() => new Promise((r) => setTimeout(() =>
  requestAnimationFrame(() => requestAnimationFrame(r)), 0)));

// Where things are: rectangles in the viewport.
const rects = (page, ids) => page.evaluate((list) => Object.fromEntries(list.map((id) => {
  const el = document.getElementById(id);
  const r = el.getBoundingClientRect();
  return [id, { top: r.top, bottom: r.bottom, left: r.left, right: r.right, shown: el.getClientRects().length > 0 }];
})), ids);

for (const profile of PROFILES) describe(profile.name, () => {
  let browser;
  let page;
  let errors;
  before(async () => {
    browser = await launch(browserOptions(profile));
    ({ page, errors } = await openEdition(browser.context, args.web));
  });
  after(async () => {
    assert.deepEqual(errors, []);
    await browser.close();
  });
  const tap = (selector) => (touch(profile) ? page.tap(selector) : page.click(selector));

  test(`${profile.name}: the drill the finder found is inside the grid's box, from every page and after any find`, async () => {
    // "13/64" from every page; the others, after earlier finds, from a few.
    const cases = [["F"], ["M6", "13/64"], ["13/64", "M6", "F"], ["#80"], ["Z"]];
    for (let start = 0; start < 9; ++start) {
      for (const texts of [["13/64"], ...([1, 5, 8].includes(start) ? cases : [])]) {
        if (await page.isVisible("#CommandFindClose")) await tap("#CommandFindClose");
        await tap(`#tab${start}`);
        for (const text of texts) await find(page, profile, text);
        const want = texts[texts.length - 1];
        const where = `from tab ${start}, ${texts.join(" then ")}`;
        const seen = await page.evaluate(() => {
          const grid = document.getElementById("DataGrid1");
          const row = grid.querySelector("tr.current");
          const g = grid.getBoundingClientRect();
          const r = row.getBoundingClientRect();
          const head = grid.querySelector(".ghead");
          const top = g.top + grid.clientTop + (head && getComputedStyle(head).position === "sticky" ? head.offsetHeight : 0);
          const strip = document.getElementById("SSTab1").getBoundingClientRect();
          const finder = document.getElementById("FrameFindSize").getBoundingClientRect();
          return {
            numbers: JSON.stringify({ g: [g.top, g.bottom, grid.clientHeight, grid.scrollTop], r: [r.top, r.bottom], top, y: scrollY }),
            drill: row.cells[0].textContent,
            tab: document.querySelector("#SSTab1 .tab[aria-selected=true]").textContent,
            inBox: r.top >= top - 0.5 && r.bottom <= g.top + grid.clientTop + grid.clientHeight + 0.5,
            onScreen: r.top >= strip.bottom - 0.5 && r.bottom <= Math.min(innerHeight, finder.height > 0 ? finder.top : innerHeight) + 0.5,
          };
        });
        assert.equal(seen.drill, want, where);
        assert.equal(seen.tab, "Decimal Equivalents", where);
        assert.equal(seen.inBox, true, `${where}: the row inside the grid's box ${seen.numbers}`);
        if (touch(profile)) assert.equal(seen.onScreen, true, `${where}: the row on the screen, clear of the strip and the finder ${seen.numbers}`);
      }
    }
    // Shown again later, the grid stands where it was left.
    await tap("#tab0");
    await tap("#tab5");
    const back = await page.evaluate(() => {
      const grid = document.getElementById("DataGrid1");
      const r = grid.querySelector("tr.current").getBoundingClientRect();
      const g = grid.getBoundingClientRect();
      return r.top >= g.top && r.bottom <= g.top + grid.clientTop + grid.clientHeight + 0.5;
    });
    assert.equal(back, true, "the row on show when its page comes back");
  });

  test(`${profile.name}: the tab strip stays at the very top while the page scrolls`, async () => {
    if (await page.isVisible("#CommandFindClose")) await tap("#CommandFindClose");
    for (let i = 0; i < 9; ++i) {
      await tap(`#tab${i}`);
      const at = await page.evaluate(async () => {
        const strip = document.getElementById("SSTab1");
        window.scrollTo(0, 0);
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        const natural = strip.getBoundingClientRect().top;
        const out = [];
        for (const y of [0.3, 0.6, 1]) {
          window.scrollTo(0, (document.documentElement.scrollHeight - innerHeight) * y);
          await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
          const scrolled = window.scrollY > 0;
          out.push({ scrolled, top: strip.getBoundingClientRect().top, want: Math.max(0, natural - window.scrollY),
                     fromWindow: strip.getBoundingClientRect().top - document.getElementById("FormMainTolvane_Kestrix").getBoundingClientRect().top });
        }
        window.scrollTo(0, 0);
        return out;
      });
      for (const a of at) {
        if (!touch(profile)) assert.equal(a.fromWindow, 48, `tab ${i}: the desktop's place`);
        else if (a.scrolled) assert.ok(Math.abs(a.top - a.want) <= 0.5, `tab ${i}: the strip at ${a.top} px, not ${a.want}`);
      }
    }
  });

  test(`${profile.name}: the finder's hint fits the device, its examples are whole, and on touch it leaves the found values in view`, async () => {
    const words = finderWords();
    const fresh = (await openEdition(browser.context, args.web)).page;
    try {
      await (touch(profile) ? fresh.tap("#CommandFindSize") : fresh.click("#CommandFindSize"));
      const hint = await fresh.textContent("#LabFindResult");
      assert.equal(hint, touch(profile) ? words.touch : words.desktop);
      if (touch(profile)) assert.doesNotMatch(hint, /Escape/);
      // The placeholder's width in the box's own font, against the room inside the box.
      const fits = await fresh.evaluate(() => {
        const box = document.getElementById("TextFindSize");
        const style = getComputedStyle(box);
        const context = document.createElement("canvas").getContext("2d");
        context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
        const room = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        return { need: context.measureText(box.placeholder).width, room };
      });
      assert.ok(fits.need <= fits.room, `the examples take ${fits.need} px of ${fits.room}`);
      if (!touch(profile)) return;
      await fresh.fill("#TextFindSize", "M6");
      await fresh.press("#TextFindSize", "Enter");
      await frames(fresh);
      const at = await rects(fresh, ["FrameFindSize", "SSTab1", "ComboScrDatMM", "txtPanHmm", "txtPanWmm", "TextFindSize"]);
      const finder = at.FrameFindSize;
      assert.equal(await fresh.evaluate(() => document.activeElement.id), "LabFindResult", "the keyboard put away");
      assert.equal(at.TextFindSize.shown, false, "folded");
      assert.ok(finder.top >= at.SSTab1.bottom, "the strip not covered");
      for (const id of ["ComboScrDatMM", "txtPanHmm", "txtPanWmm"]) {
        const r = at[id];
        assert.ok(r.top >= at.SSTab1.bottom - 0.5 && r.bottom <= finder.top + 0.5, `${id} on show: ${JSON.stringify(r)}`);
      }
      assert.equal(await fresh.inputValue("#txtPanHmm") !== "", true);
      // A tap on the folded words opens the box again.
      await fresh.tap("#LabFindResult");
      assert.equal(await fresh.evaluate(() => document.activeElement.id), "TextFindSize");
    } finally {
      await fresh.close();
    }
  });

  test(`${profile.name}: after Calculate, and after an input error is closed, the triangle's results and its inputs are on the screen`, async () => {
    const fresh = (await openEdition(browser.context, args.web)).page;
    const hit = (selector) => (touch(profile) ? fresh.tap(selector) : fresh.click(selector));
    const results = ["Labside_a", "Labside_b", "Labside_c", "LabangA", "LabangB", "LabRA_area"];
    const inputs = ["TextRAside_a", "TextRA_angA"];
    const check = async (when) => {
      await frames(fresh);
      const at = await rects(fresh, ["SSTab1", "Image1", ...results, ...inputs]);
      const strip = touch(profile) ? at.SSTab1.bottom : 0;
      const height = await fresh.evaluate(() => innerHeight);
      assert.ok(at.Image1.top >= strip - 0.5, `${when}: the drawing's top at ${at.Image1.top}, the strip ends at ${strip}`);
      for (const id of [...results, ...inputs]) {
        const r = at[id];
        assert.ok(r.shown && r.top >= strip - 0.5 && r.bottom <= height + 0.5, `${when}: ${id} at ${r.top}-${r.bottom} of ${strip}-${height}`);
      }
    };
    try {
      await hit("#tab3");
      await hit("label[for=OptRA_Sa_A]");
      await fresh.fill("#TextRAside_a", "7.5");
      await fresh.fill("#TextRA_angA", "30");
      // From wherever the page stands.
      for (const y of [0, 1]) {
        await fresh.evaluate((f) => window.scrollTo(0, (document.documentElement.scrollHeight - innerHeight) * f), y);
        await hit("#CommandRightAng");
        assert.equal(await fresh.textContent("#Labside_b"), "b = 12.9904");
        await check(`Calculate from ${y ? "the foot" : "the top"}`);
      }
      await fresh.fill("#TextRAside_a", "0");
      await hit("#CommandRightAng");
      await fresh.waitForSelector("#dialog:not([hidden])");
      await hit("#dialog-ok");
      await check("the error closed");
    } finally {
      await fresh.close();
    }
  });
});
