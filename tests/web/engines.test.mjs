// The edition in each engine, Chromium, Firefox and WebKit, one after the other: every page at
// the desktop window's size and on a phone with nothing on the console (no warning, no error,
// the engine's own included), and on the phone every drawing's letters and labels the same size
// in each engine within 10 %, so no engine drops a rule the layout needs. KESTRIX_WEB_SHOTS=DIR
// keeps a screenshot of every page in each engine and size there.
import test from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { args } from "./run.mjs";
import { ENGINES, indexUrl, launch, openEdition } from "./browser.mjs";
import { DESKTOP_PROFILE, TOUCH_PROFILES, browserOptions } from "./profiles.mjs";

const PHONE = TOUCH_PROFILES[0];
const SHOTS = process.env.KESTRIX_WEB_SHOTS;
if (SHOTS) mkdirSync(SHOTS, { recursive: true });

// The letters of the page's drawing and the labels laid on it, each with its size on the screen.
function letters() {
  const page = document.querySelector(".page:not([hidden])");
  const sizes = {};
  for (const img of page.querySelectorAll("svg.picture")) {
    const scale = img.getBoundingClientRect().width / img.viewBox.baseVal.width;
    img.querySelectorAll("text").forEach((t, i) => {
      sizes[`${img.id} text ${i} "${t.textContent}"`] = parseFloat(getComputedStyle(t).fontSize) * scale;
    });
  }
  for (const label of page.querySelectorAll(".label[data-t=ov]")) {
    if (label.getClientRects().length > 0) sizes[label.id] = parseFloat(getComputedStyle(label).fontSize);
  }
  return { page: page.id, sizes };
}

const phoneLetters = {};

for (const engine of ENGINES) {
  for (const profile of [DESKTOP_PROFILE, PHONE]) {
    test(`${engine}, ${profile.name}: every page shown with nothing on the console`, async () => {
      const browser = await launch(browserOptions(profile), engine);
      try {
        const { page, problems } = await openEdition(browser.context, args.web);
        const touch = profile === PHONE;
        const seen = {};
        for (let i = 0; i < 9; ++i) {
          await (touch ? page.tap(`#tab${i}`) : page.click(`#tab${i}`));
          assert.equal(await page.getAttribute(`#tab${i}`, "aria-selected"), "true", `${engine}: tab ${i}`);
          // A calculation on each calculator's page, so the core runs there too.
          const button = await page.evaluate(() =>
            document.querySelector(".page:not([hidden]) .button[id^=Command]")?.id ?? null);
          if (button) await (touch ? page.tap(`#${button}`) : page.click(`#${button}`));
          if (await page.isVisible("#dialog")) await page.click("#dialog-ok");
          await page.evaluate(() => scrollTo(0, 0));
          if (SHOTS) await page.screenshot({ path: path.join(SHOTS, `${engine}-${profile.name}-${i}.png`) });
          if (touch) {
            const m = await page.evaluate(letters);
            seen[m.page] = m.sizes;
          }
        }
        if (touch) phoneLetters[engine] = seen;
        // Late reports (a module compiled after the load) have their moment to arrive.
        await page.waitForTimeout(500);
        await page.evaluate(() => 0);
        assert.deepEqual(problems, [], `${engine} ${browser.version}`);
        await page.close();
      } finally {
        await browser.close();
      }
    });
  }
}

test("on a phone every drawing's letters and labels are the same size in each engine, within 10 %", () => {
  assert.deepEqual(Object.keys(phoneLetters).sort(), [...ENGINES].sort(), "every engine measured");
  const reference = phoneLetters.chromium;
  let compared = 0;
  const differ = [];
  for (const [pageId, sizes] of Object.entries(reference)) {
    for (const [what, size] of Object.entries(sizes)) {
      for (const engine of ENGINES.slice(1)) {
        const other = phoneLetters[engine][pageId]?.[what];
        if (other === undefined || Math.abs(other - size) > 0.1 * size) {
          differ.push(`${pageId} ${what}: chromium ${size.toFixed(2)} px, ${engine} ${other?.toFixed(2)} px`);
        }
        ++compared;
      }
    }
  }
  assert.ok(compared > 100, `${compared} sizes compared`);
  assert.deepEqual(differ, []);
});

// An older engine, as Chromium made to lack what the layout needs: the page says so, and why.
test("a browser without container queries or :has() is told so (Chromium, made to lack them)", async () => {
  const browser = await launch(browserOptions(DESKTOP_PROFILE), "chromium");
  try {
    await browser.context.addInitScript(() => {
      const supports = CSS.supports.bind(CSS);
      CSS.supports = (...a) => !/container-type|:has/.test(a.join(":")) && supports(...a);
    });
    const page = await browser.context.newPage();
    await page.goto(indexUrl(args.web));
    await page.waitForSelector("#dialog:not([hidden])");
    assert.equal(await page.textContent("#dialog-text"),
                 "The pages cannot run in this browser: it lacks CSS container queries and the CSS :has() " +
                 "selector. Chrome or Edge 105, Firefox 121 or Safari 16 and later have them.");
    assert.equal(await page.getAttribute("html", "data-ready"), null);
  } finally {
    await browser.close();
  }
});
