// Copying the size on show in the browser edition, on the three touch profiles and the desktop
// window: the "Copy size" button on the look-up pages (none on the calculators), Ctrl+Shift+C on
// a calculator page, the table on the clipboard as a ClipboardItem with its HTML beside the text
// (read back through Chromium's clipboard permission), and the note that confirms it, polite
// for screen readers and gone after a few seconds.
import test from "node:test";
import assert from "node:assert/strict";
import { args } from "./run.mjs";
import { launch, openEdition } from "./browser.mjs";
import { TOUCH_PROFILES, DESKTOP_PROFILE, browserOptions } from "./profiles.mjs";

for (const profile of [...TOUCH_PROFILES, DESKTOP_PROFILE]) {
  test(`copying a size and a calculation on the ${profile.name}`, async () => {
    const browser = await launch(browserOptions(profile));
    try {
      await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
      const { page, errors } = await openEdition(browser.context, args.web);
      const clipboard = () => page.evaluate(async () => {
        const out = {};
        for (const item of await navigator.clipboard.read()) {
          for (const type of item.types) out[type] = await (await item.getType(type)).text();
        }
        return out;
      });

      await page.selectOption("#ComboScrewData", { label: "1/4" });
      const button = page.locator("#CommandCopySize");
      assert.ok(await button.isVisible(), "Copy size is on show");
      const box = await button.boundingBox();
      const view = page.viewportSize();
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= view.width, JSON.stringify(box));
      if (profile.hasTouch) assert.ok(box.width >= 44 && box.height >= 44, JSON.stringify(box));
      assert.equal(await button.textContent(), "Copy size");
      if (profile.hasTouch) await button.tap();
      else await button.click();

      const table = await page.evaluate(() => window.kestrix.sizeTable());
      assert.ok(table.startsWith("Screw size\t1/4\nTruss head height\t.150\tinch\t"), table);
      await page.waitForFunction(async (want) => {
        const items = await navigator.clipboard.read();
        return items.length === 1 && items[0].types.includes("text/html") &&
          (await (await items[0].getType("text/plain")).text()) === want;
      }, table);
      const copied = await clipboard();
      assert.equal(copied["text/plain"], table);
      assert.match(copied["text/html"], /sdnum="1033;0;@"[^>]*>1\/4<\/td>/);
      assert.match(copied["text/html"], /sdval="0.150"/);
      // The same table as the desktop's core answers: the HTML from the same rows.
      assert.equal(copied["text/html"].includes("Truss head height"), true);

      const note = page.locator("#LabCopyNote");
      assert.equal(await note.getAttribute("role"), "status");
      assert.equal(await note.getAttribute("aria-live"), "polite");
      assert.equal(await note.textContent(), "Copied as a table: 1/4.");
      assert.ok(await note.isVisible());
      const noteBox = await note.boundingBox();
      assert.ok(noteBox.y + noteBox.height <= view.height + 1 && noteBox.x >= 0, JSON.stringify(noteBox));
      await page.waitForFunction(() => document.getElementById("LabCopyNote").textContent === "",
                                 null, { timeout: 8000 });

      // A calculator page: no button, Ctrl+Shift+C copies its inputs and results.
      await page.click("#tab3");
      assert.equal(await button.isVisible(), false);
      await page.focus("#TextRAside_a");
      await page.keyboard.press("Control+Shift+C");
      await page.waitForFunction(async () => (await navigator.clipboard.readText()).startsWith("Inputs\t"));
      const calc = await clipboard();
      assert.match(calc["text/plain"], /^Inputs\tSide a and side b\n/);
      assert.match(calc["text/plain"], /\nResults\n/);
      assert.equal(await note.textContent(), "Copied as a table: inputs and results.");
      // The drill page shows its row again.
      await page.click("#tab5");
      assert.ok(await button.isVisible());
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
}
