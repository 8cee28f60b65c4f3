// Screenshots of the browser edition's nine pages on a 1,366 x 768 screen at 100 % and 200 %
// browser zoom (200 %: half the CSS pixels, two device pixels to each), to lay beside the
// desktop's (build/bin/app_screenshots, with QT_SCALE_FACTOR=2 for 200 %), and the size finder
// open (web-finder-100.png, web-finder-200.png):
//   node bench/web/screenshots.mjs [build/web] [out-folder]
import { mkdirSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, openEdition } from "../../tests/web/browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] || path.join(here, "../../build/web"));
const out = path.resolve(process.argv[3] || "web-screenshots");
mkdirSync(out, { recursive: true });

const zooms = [
  { name: "100", viewport: { width: 1366, height: 768 }, scale: 1 },
  { name: "200", viewport: { width: 683, height: 384 }, scale: 2 },
];
for (const zoom of zooms) {
  const browser = await launch({ viewport: zoom.viewport, deviceScaleFactor: zoom.scale });
  try {
    const { page } = await openEdition(browser.context, webDir);
    for (let i = 0; i < 9; ++i) {
      await page.click(`#tab${i}`);
      await page.waitForTimeout(50);
      const file = path.join(out, `web-tab${i}-${zoom.name}.png`);
      await page.screenshot({ path: file });
      // Cut off: any part of the window outside the viewport.
      const cut = await page.evaluate(() => {
        const r = document.getElementById("FormMainTolvane_Kestrix").getBoundingClientRect();
        return r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5;
      });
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
