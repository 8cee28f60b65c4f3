// The first frame is the finished first page: what the page shows at its first paint (each
// control's text, value, selection, blank mark, tooltip, shown or hidden, greyed or not) is what
// it shows once the core has loaded and once every page is built, on the desktop window and on
// every touch screen. At the ready mark the first page answers (its list and the core's
// Calculate) and nothing of the other pages, their data or the later scripts has been read.
import test from "node:test";
import assert from "node:assert/strict";
import { args } from "./run.mjs";
import { indexUrl, launch } from "./browser.mjs";
import { DESKTOP_PROFILE, TOUCH_PROFILES, browserOptions } from "./profiles.mjs";

// Runs in the page before its own scripts: a snapshot of every control at the first paint and
// at the ready mark, taken as they happen.
function watch() {
  const snapshot = (ids) => {
    const out = {};
    const elements = ids ? ids.map((id) => document.getElementById(id))
      : document.querySelectorAll("body [id]");
    for (const el of elements) {
      const s = { hidden: el.hasAttribute("hidden"), disabled: el.getAttribute("aria-disabled"),
                  classes: el.getAttribute("class"), style: el.getAttribute("style"),
                  title: el.getAttribute("title") };
      if (el.tagName === "INPUT") Object.assign(s, { value: el.value, placeholder: el.placeholder, checked: el.checked });
      else if (el.tagName === "SELECT") s.selected = el.selectedIndex;
      // Its own text (a caption is a span of its own), not its children's.
      else s.text = Array.from(el.childNodes, (n) => (n.nodeType === 3 ? n.textContent.trim() : n.tagName === "SPAN" ? n.textContent : "")).join("");
      out[el.id] = s;
    }
    return out;
  };
  const loaded = () => performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.split("/").pop());
  window.__firstframe = { snapshot };
  // The paint's report may come frames later on a busy machine, so each frame is taken as it is
  // painted (a new resize observer reports after the frame's scripts and layout, before its
  // paint) until the report names the frame that was the first paint.
  const frames = [];
  const frame = () => {
    const painted = new ResizeObserver(() => {
      painted.disconnect();
      frames.push({ at: performance.now(), controls: snapshot() });
    });
    painted.observe(document.documentElement);
    if (!window.__firstframe.paint) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  new PerformanceObserver((list, observer) => {
    const [entry] = list.getEntriesByName("first-contentful-paint");
    if (!entry) return;
    observer.disconnect();
    const at = entry.paintTime ?? entry.startTime;
    window.__firstframe.paint = frames.findLast((f) => f.at <= at)?.controls;
  }).observe({ type: "paint", buffered: true });
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    if (name === "kestrix-ready") {
      window.__firstframe.ready = snapshot();
      window.__firstframe.loaded = loaded();
      window.__firstframe.answer = window.kestrix.calculate("CommandDecEqu_in", "", { TextDecEqu_input_in: "1" });
    }
    return mark(name, ...rest);
  };
}

for (const profile of [DESKTOP_PROFILE, ...TOUCH_PROFILES]) {
  test(`${profile.name}: the first paint shows what the page shows when ready and when every page is built`, async () => {
    const browser = await launch(browserOptions(profile));
    try {
      const page = await browser.context.newPage();
      const errors = [];
      page.on("pageerror", (e) => errors.push(String(e)));
      await page.addInitScript(watch);
      await page.goto(indexUrl(args.web));
      await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
      const seen = await page.evaluate(() => {
        const { snapshot, ...taken } = window.__firstframe;
        return taken;
      });
      assert.ok(seen.paint && seen.ready, "snapshots at the first paint and at ready");
      // The finished first page, written at build time: its list and values are there at once.
      assert.equal(seen.paint.ComboScrewData.selected, 0);
      assert.notEqual(seen.paint.txtTrussH.value, "");
      assert.ok(seen.paint.txtTrussH.title, "a field's tooltip");
      assert.ok(Object.values(seen.paint).some((s) => s.placeholder === "\u2013" && s.title.startsWith("No value")),
                "a blank field's mark and reason");
      assert.deepEqual(seen.ready, seen.paint);
      const ids = Object.keys(seen.paint);
      assert.ok(await page.evaluate((n) => document.querySelectorAll("body [id]").length > n, ids.length),
                "the other pages are built after");
      // Once every page is built, the first page's controls still show the same.
      const after = await page.evaluate((i) => window.__firstframe.snapshot(i), ids);
      for (const id of ids) assert.deepEqual(after[id], seen.paint[id], id);
      // At the ready mark the core answers, and nothing but the first page's own files was read.
      assert.equal(JSON.parse(seen.answer).writes[0].text, "converts to 25.4 mm");
      for (const later of ["data.js", "pages.js", "everyday.js", "touch.js", "print.js"]) {
        assert.ok(!seen.loaded.includes(later), `${later} read before the first page answers`);
      }
      // Form_Load run now by the page's own core would change nothing on any page.
      const changed = await page.evaluate(() => window.kestrix.lookup().start().writes.filter((w) => {
        const el = document.getElementById(w.control);
        if (w.property === "text") return (el.tagName === "INPUT" ? el.value : (el.querySelector("span") || el).textContent) !== w.text;
        if (w.property === "visible") return el.hasAttribute("hidden") === w.flag;
        if (w.property === "enabled") return el.getAttribute("aria-disabled") !== String(!w.flag);
        return el.selectedIndex !== w.index;
      }));
      assert.deepEqual(changed, []);
      // The first page's list answers.
      await page.selectOption("#ComboScrewData", { index: 17 });
      assert.notEqual(await page.inputValue("#txtTrussH"), seen.paint.txtTrussH.value);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
}
