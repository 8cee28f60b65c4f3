// The edition opened from a file: address with the network off: everything it loads is a file
// of its folder, and the pages and calculators work.
import test from "node:test";
import assert from "node:assert/strict";
import { args } from "./run.mjs";
import { indexUrl, launch } from "./browser.mjs";

test("index.html from a file: address works with the network off", async () => {
  const browser = await launch();
  try {
    await browser.context.setOffline(true);
    const requests = [];
    await browser.context.route("**/*", (route) => {
      const url = route.request().url();
      requests.push(url);
      return url.startsWith("file:") || url.startsWith("data:") ? route.continue() : route.abort();
    });
    const page = await browser.context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    page.on("requestfailed", (r) => errors.push(`failed: ${r.url()}`));
    await page.goto(indexUrl(args.web));
    await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
    assert.deepEqual(requests.filter((u) => !u.startsWith("file:") && !u.startsWith("data:")), []);
    assert.ok(requests.some((u) => u.endsWith("/core.js")));
    await page.click("#tab5");
    await page.fill("#TextDecEqu_input_in", "1");
    await page.click("#CommandDecEqu_in");
    assert.equal(await page.textContent("#LabDecEqu_output_mm"), "converts to 25.4 mm");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
