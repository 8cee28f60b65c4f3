// axe-core (tests/web's package-lock.json) on each of the nine pages, with a mouse on the desktop
// window and on a phone: no violation of any rule it runs. (Without its preload: it would fetch
// the style sheets again, which a file: page may not.)
import test from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { args } from "./run.mjs";
import { launch, openEdition } from "./browser.mjs";
import { DESKTOP_PROFILE, TOUCH_PROFILES, browserOptions } from "./profiles.mjs";

const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

for (const profile of [DESKTOP_PROFILE, TOUCH_PROFILES[0]]) {
  test(`axe finds no violation on any page: ${profile.name}`, async () => {
    const browser = await launch(browserOptions(profile));
    try {
      const { page, errors } = await openEdition(browser.context, args.web);
      await page.addScriptTag({ path: axePath });
      const found = [];
      for (let i = 0; i < 9; ++i) {
        await page.click(`#tab${i}`);
        const violations = await page.evaluate(async () => {
          const result = await window.axe.run(document, { resultTypes: ["violations"], preload: false });
          return result.violations.map((v) =>
            `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
        });
        for (const v of violations) found.push(`tab ${i}: ${v}`);
      }
      assert.deepEqual(found, []);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
}
