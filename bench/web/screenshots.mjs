// Screenshots of the browser edition's nine pages: on a 1,366 x 768 screen at 100 % and 200 %
// browser zoom (200 %: half the CSS pixels, two device pixels to each), to lay beside the
// desktop's (build/bin/app_screenshots, with QT_SCALE_FACTOR=2 for 200 %), the size finder open
// (web-finder-100.png, web-finder-200.png), and whole pages on a phone (upright and on its side)
// and a tablet:
//   node bench/web/screenshots.mjs [build/web] [out-folder]
import { mkdirSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, openEdition } from "../../tests/web/browser.mjs";
import { TOUCH_PROFILES, browserOptions } from "../../tests/web/profiles.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] || path.join(here, "../../build/web"));
const out = path.resolve(process.argv[3] || "web-screenshots");
mkdirSync(out, { recursive: true });

const zooms = [
  { name: "100", options: { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 } },
  // Narrower than the window: the page reflows as on a touch screen.
  { name: "200", options: { viewport: { width: 683, height: 384 }, deviceScaleFactor: 2 }, touch: true },
  ...TOUCH_PROFILES.map((p) => ({ name: p.name, options: browserOptions(p), touch: true })),
];
for (const zoom of zooms) {
  const browser = await launch(zoom.options);
  try {
    const { page } = await openEdition(browser.context, webDir);
    for (let i = 0; i < 9; ++i) {
      await page.click(`#tab${i}`);
      await page.waitForTimeout(50);
      const file = path.join(out, `web-tab${i}-${zoom.name}.png`);
      // Touch screens: the whole page, as a finger scrolls through it (a screen as tall as the
      // page: Chromium's own full-page capture drops the touch emulation).
      if (zoom.touch) {
        const height = await page.evaluate(() => document.documentElement.scrollHeight);
        await page.setViewportSize({ width: zoom.options.viewport.width, height: Math.max(height, zoom.options.viewport.height) });
      }
      await page.screenshot({ path: file });
      if (zoom.touch) await page.setViewportSize(zoom.options.viewport);
      // Cut off: any part of the window outside the viewport (on touch screens: sideways).
      const cut = await page.evaluate((touch) => {
        const r = document.getElementById("FormMainTolvane_Kestrix").getBoundingClientRect();
        if (touch) return document.documentElement.scrollWidth > innerWidth;
        return r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5;
      }, !!zoom.touch);
      console.log(`${file}${cut ? "  (window cut off)" : ""}`);
    }
    // The size finder open: a size on two pages with its nearest drills.
    await page.click("#tab0");
    await page.keyboard.press("Control+f");
    await page.keyboard.type("M6");
    await page.keyboard.press("Enter");
    await page.waitForTimeout(50);
    const finder = path.join(out, `web-finder-${zoom.name}.png`);
    await page.screenshot({ path: finder });
    console.log(finder);
  } finally {
    await browser.close();
  }
}
