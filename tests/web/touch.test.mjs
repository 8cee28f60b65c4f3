// The edition on touch screens: a phone upright and on its side, and a tablet. Every page
// measured (no sideways scrolling, every control on the screen and at least 44 x 44 px, text in
// boxes and lists at least 16 px, numeric keyboards, drawings scaled to the width with the
// values beside their names), and a look-up, a calculation, an input error, a field's note and
// the drill grid worked by touch, giving the texts the desktop-sized page gives.
import test, { after, before } from "node:test";
import assert from "node:assert/strict";
import { args } from "./run.mjs";
import { ENGINE, launch, openEdition } from "./browser.mjs";
import { DESKTOP_PROFILE, TOUCH_PROFILES, browserOptions } from "./profiles.mjs";
import { drawingLabelFaults } from "./drawinglabels.mjs";

// Everything a finger may need on the page on show, with its size and place.
function measure() {
  const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
  const page = document.querySelector(".page:not([hidden])");
  const targets = [
    ...document.querySelectorAll("#SSTab1 .tab, #Command1, #CommandExit"),
    ...page.querySelectorAll("button, select, input[type=text], label.radio, .grid"),
  ].filter(shown);
  const strip = document.getElementById("SSTab1").getBoundingClientRect();
  return {
    page: page.id,
    sideways: document.documentElement.scrollWidth > innerWidth,
    innerWidth,
    targets: targets.map((el) => {
      const r = el.getBoundingClientRect();
      const text = el.matches(".grid") ? el.querySelector("td") : el;
      return {
        id: el.id || el.htmlFor,
        kind: el.matches(".tab") ? "tab" : el.tagName.toLowerCase(),
        width: r.width,
        height: r.height,
        left: r.left,
        right: r.right,
        // Tabs are on the screen through their strip, which scrolls.
        inStrip: el.matches(".tab") && r.top >= strip.top && r.bottom <= strip.bottom + 1,
        font: parseFloat(getComputedStyle(text).fontSize),
        inputmode: el.getAttribute("inputmode"),
        readonly: el.readOnly === true,
      };
    }),
    // Each box of the page and the name beside it: left of it, on its line.
    named: Array.from(page.querySelectorAll("input[type=text], select")).filter(shown).map((el) => {
      const r = el.getBoundingClientRect();
      const row = el.style.getPropertyValue("--r");
      const name = Array.from(el.parentElement.children)
        .find((n) => n !== el && n.dataset.t === "n" && shown(n) && n.style.getPropertyValue("--r") === row);
      const n = name && shown(name) ? name.getBoundingClientRect() : null;
      return {
        id: el.id,
        named: !!n && n.right <= r.left + 1 && n.bottom > r.top && n.top < r.bottom,
      };
    }),
    // Labels laid on a drawing, line by line, that cross another one.
    crossing: (() => {
      const lines = Array.from(page.querySelectorAll(".label[data-t=ov]")).filter(shown)
        .flatMap((l) => {
          const out = [];
          const walker = document.createTreeWalker(l, NodeFilter.SHOW_TEXT);
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            const text = document.createRange();
            text.selectNodeContents(node);
            for (const r of text.getClientRects()) out.push([l.id, r]);
          }
          return out;
        });
      const cross = (a, b) => a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;
      return lines.flatMap(([id, r], i) => lines.slice(i + 1).filter(([other, q]) => other !== id && cross(r, q))
        .map(([other]) => `${id} ${other}`));
    })(),
    // The drawing fills the width, and what stands on it stays on it.
    figures: Array.from(page.querySelectorAll("[data-t=fig]")).map((img) => {
      const r = img.getBoundingClientRect();
      const p = page.getBoundingClientRect();
      const over = Array.from(page.querySelectorAll("[data-t=ov]")).filter(shown).map((o) => o.getBoundingClientRect());
      // Its letters and what stands on it readable without zooming: 12 px at least.
      const scale = r.width / img.viewBox.baseVal.width;
      const sizes = [...Array.from(img.querySelectorAll("text"), (t) => parseFloat(getComputedStyle(t).fontSize) * scale),
                     ...Array.from(page.querySelectorAll(".label[data-t=ov]"), (o) => parseFloat(getComputedStyle(o).fontSize))];
      return {
        full: Math.abs(r.width - p.width) < 1,
        inside: over.every((o) => o.left >= r.left - 1 && o.right <= r.right + 1),
        letters: Math.min(...sizes),
      };
    }),
  };
}

// WebKitGTK under Xvfb has no touch screen and cannot be told it has one: it runs the phone
// upright, which a narrow window lays out as a touch screen does; the phone on its side and the
// tablet, laid out so by their coarse pointer alone, run in Chromium and Firefox.
const NARROW_ONLY = ENGINE === "webkit";
for (const profile of TOUCH_PROFILES) {
  const narrow = profile.viewport.width < 768;
  const name = NARROW_ONLY && !narrow ? " (Chromium and Firefox only: a touch screen WebKitGTK cannot emulate)" : "";
  test(`${profile.name}: every page fits the width, with controls a finger can hit${name}`,
       { skip: NARROW_ONLY && !narrow && "WebKitGTK reports no touch screen under Xvfb" }, async () => {
    const browser = await launch(browserOptions(profile));
    try {
      const { page, errors } = await openEdition(browser.context, args.web);
      if (!NARROW_ONLY) assert.equal(await page.evaluate(() => matchMedia("(pointer: coarse)").matches), true);
      // The nine tabs: each a tab named by its caption.
      const captions = await page.evaluate(() => Array.from(document.querySelectorAll("#SSTab1 .tab"), (t) => t.textContent));
      assert.equal(captions.length, 9);
      for (const caption of captions) {
        const count = page.getByRole
          ? await page.getByRole("tab", { name: caption, exact: true }).count()
          : await page.evaluate((c) => Array.from(document.querySelectorAll("[role=tab]"))
            .filter((t) => (t.getAttribute("aria-label") || t.textContent).trim() === c).length, caption);
        assert.equal(count, 1, caption);
      }
      for (let i = 0; i < 9; ++i) {
        await page.tap(`#tab${i}`);
        assert.equal(await page.getAttribute(`#tab${i}`, "aria-selected"), "true");
        // As the user sees it: the labels are set in the frame after the page is shown.
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        const m = await page.evaluate(measure);
        assert.equal(m.sideways, false, `${m.page}: no sideways scrolling`);
        assert.ok(m.targets.length > 3, m.page);
        for (const t of m.targets) {
          const where = `${m.page} ${t.id}`;
          assert.ok(t.width >= 44 && t.height >= 44, `${where}: ${t.width} x ${t.height}`);
          if (t.kind === "tab") assert.ok(t.inStrip, `${where}: in the tab strip`);
          else assert.ok(t.left >= 0 && t.right <= m.innerWidth + 0.5, `${where}: on the screen`);
          if (["input", "select", "div"].includes(t.kind)) assert.ok(t.font >= 16, `${where}: ${t.font} px text`);
          if (t.kind === "input" && !t.readonly) assert.equal(t.inputmode, "decimal", `${where}: numeric keyboard`);
        }
        for (const n of m.named) assert.ok(n.named, `${m.page} ${n.id}: a name beside it`);
        assert.deepEqual(m.crossing, [], `${m.page}: labels on the drawing over one another`);
        for (const f of m.figures) {
          assert.deepEqual([f.full, f.inside], [true, true], m.page);
          assert.ok(f.letters >= 11.99, `${m.page}: letters of ${f.letters} px on the drawing`);
        }
      }
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
}

// Every label of every drawing against the drawing's own lines, its letters, the other labels,
// its edges and the label's place on the desktop window; on the desktop window itself too, and
// after a calculation has written the triangle's results onto its drawing.
for (const profile of [...TOUCH_PROFILES, DESKTOP_PROFILE]) {
  const skip = NARROW_ONLY && profile.hasTouch && profile.viewport.width >= 768;
  test(`${profile.name}: each label of each drawing on its own place, crossing no line and no other label${skip ? " (Chromium and Firefox only)" : ""}`,
       { skip: skip && "WebKitGTK reports no touch screen under Xvfb" }, async () => {
    const browser = await launch(browserOptions(profile));
    try {
      const { page, errors } = await openEdition(browser.context, args.web);
      const settled = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const faults = [];
      for (let i = 0; i < 9; ++i) {
        await page.click(`#tab${i}`);
        await settled();
        faults.push(...await page.evaluate(drawingLabelFaults));
      }
      await page.click("#tab3");
      await page.click("label[for=OptRA_Sa_A]");
      await page.fill("#TextRAside_a", "7.5");
      await page.fill("#TextRA_angA", "30");
      await page.click("#CommandRightAng");
      await settled();
      faults.push(...(await page.evaluate(drawingLabelFaults)).map((f) => `after Calculate: ${f}`));
      assert.deepEqual(faults, []);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
}

// The same actions on a phone and on the desktop-sized page.
let phone;
let desktop;
before(async () => {
  phone = await launch(browserOptions(TOUCH_PROFILES[0]));
  desktop = await launch(browserOptions(DESKTOP_PROFILE));
});
after(async () => {
  if (phone) await phone.close();
  if (desktop) await desktop.close();
});

const texts = (page, ids) => page.evaluate((list) => list.map((id) => {
  const el = document.getElementById(id);
  return [id, el.tagName === "INPUT" ? el.value : el.textContent, el.title || ""];
}), ids);

test("a look-up by touch: a size chosen on the phone shows the desktop's values and notes", async () => {
  const results = [];
  for (const browser of [phone, desktop]) {
    const { page } = await openEdition(browser.context, args.web);
    const touch = browser === phone;
    await (touch ? page.tap("#tab1") : page.click("#tab1"));
    if (touch) await page.tap("#ComboScrDatMM");
    await page.selectOption("#ComboScrDatMM", { label: "M10" });
    const ids = await page.evaluate(() => Array.from(
      document.querySelectorAll("#PageScrewData_mm input[data-field]"), (f) => f.id));
    results.push(await texts(page, ids));
    if (touch) {
      // A tap on a value shows its note: where the value comes from, or why it is blank.
      const field = ids[0];
      await page.tap(`#${field}`);
      const tip = await page.evaluate(() => {
        const t = document.getElementById("tip");
        const r = t.getBoundingClientRect();
        return { shown: !t.hidden && r.height > 0, text: t.textContent, inside: r.left >= 0 && r.right <= innerWidth && r.bottom <= innerHeight };
      });
      const title = await page.getAttribute(`#${field}`, "title");
      assert.ok(title.length > 0);
      assert.equal(tip.shown, true);
      assert.ok(tip.text.includes(title), tip.text);
      assert.equal(tip.inside, true);
      await page.tap("#tip button");
      assert.equal(await page.isVisible("#tip"), false);
    }
    await page.close();
  }
  assert.deepEqual(results[0], results[1]);
});

test("a calculation by touch, and an input error whose box fits the screen", async () => {
  const results = [];
  const labels = ["Labside_a", "Labside_b", "Labside_c", "LabangA", "LabangB", "LabRA_area"];
  for (const browser of [phone, desktop]) {
    const { page } = await openEdition(browser.context, args.web);
    const touch = browser === phone;
    const hit = (selector) => (touch ? page.tap(selector) : page.click(selector));
    await hit("#tab3");
    await hit("label[for=OptRA_Sa_A]");
    await hit("#TextRAside_a");
    await page.fill("#TextRAside_a", "7.5");
    await hit("#TextRA_angA");
    await page.fill("#TextRA_angA", "30");
    await hit("#CommandRightAng");
    results.push(await texts(page, labels));
    // A side of 0: the message box, inside the screen, closed by a tap.
    await page.fill("#TextRAside_a", "0");
    await hit("#CommandRightAng");
    await page.waitForSelector("#dialog:not([hidden])");
    const box = await page.evaluate(() => {
      const r = document.querySelector("#dialog .dialog").getBoundingClientRect();
      const ok = document.getElementById("dialog-ok").getBoundingClientRect();
      return { inside: r.left >= 0 && r.right <= innerWidth && r.top >= 0 && r.bottom <= innerHeight,
               ok: ok.width >= 44 && ok.height >= 44, text: document.getElementById("dialog-text").textContent };
    });
    results.push(box.text);
    assert.equal(box.inside, true);
    if (touch) assert.equal(box.ok, true);
    await hit("#dialog-ok");
    assert.equal(await page.isVisible("#dialog"), false);
    await page.close();
  }
  assert.deepEqual(results.slice(0, 2), results.slice(2));
  assert.notEqual(results[0][0][1], "a = 2.0", "the calculation ran");
});

test("the drill grid on a phone: a proper grid, readable, scrolled by a finger (the finger: Chromium only, through its touch events)", async () => {
  const { page } = await openEdition(phone.context, args.web);
  await page.tap("#tab5");
  const grid = await page.evaluate(() => {
    const g = document.getElementById("DataGrid1");
    const r = g.getBoundingClientRect();
    return {
      role: g.getAttribute("role"),
      heads: Array.from(g.querySelectorAll("[role=columnheader]"), (h) => h.textContent),
      cells: g.querySelectorAll("[role=row] > [role=gridcell]").length,
      font: parseFloat(getComputedStyle(g.querySelector("td")).fontSize),
      rowHeight: g.querySelector("td").getBoundingClientRect().height,
      scrolls: g.scrollHeight > g.clientHeight,
      x: r.left + r.width / 2,
      y: r.top + Math.min(r.height, innerHeight - r.top) / 2,
    };
  });
  assert.equal(grid.role, "grid");
  assert.deepEqual(grid.heads, ["Drill Size", "Decimal Equivalents", "Tap Size"]);
  assert.ok(grid.cells > 100);
  assert.ok(grid.font >= 16 && grid.rowHeight >= 32, `${grid.font} px, rows ${grid.rowHeight} px`);
  assert.equal(grid.scrolls, true);
  if (ENGINE !== "chromium") return page.close();
  // A finger drawn up the grid scrolls it.
  const cdp = await page.context().newCDPSession(page);
  const point = (y) => [{ x: grid.x, y }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(grid.y) });
  for (let step = 1; step <= 10; ++step) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(grid.y - step * 15) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await page.waitForFunction(() => document.getElementById("DataGrid1").scrollTop > 50);
  await page.close();
});
