// Every calculator text the browser edition writes is the desktop's, character for character:
// the same cases through the native core and through the WebAssembly module in Chromium.
import test, { after, before } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { args } from "./run.mjs";
import { launch, openEdition } from "./browser.mjs";
import { caseLines, randomCases, tableCases } from "./cases.mjs";

function native(cases) {
  const out = execFileSync(args.native, { input: caseLines(cases), maxBuffer: 64 << 20 });
  return out.toString("utf8").split("\n").slice(0, cases.length);
}

let browser;
let edition;
before(async () => {
  browser = await launch();
  edition = await openEdition(browser.context, args.web);
});
after(async () => browser && (await browser.close()));

async function wasm(cases) {
  return edition.page.evaluate((list) =>
    list.map((c) => window.kestrix.calculate(c.button, c.option, c.boxes)), cases);
}

function compare(cases, expected, actual) {
  let differ = 0;
  const shown = [];
  cases.forEach((c, i) => {
    if (expected[i] !== actual[i]) {
      ++differ;
      if (shown.length < 5) shown.push(`${JSON.stringify(c)}\n  native ${expected[i]}\n  wasm   ${actual[i]}`);
    }
  });
  assert.equal(differ, 0, `${differ} of ${cases.length} cases differ:\n${shown.join("\n")}`);
}

test("the table of edge cases gives the native core's answers", async () => {
  const cases = tableCases();
  const expected = native(cases);
  compare(cases, expected, await wasm(cases));
  // The table reaches every message and a result of every calculator.
  const answers = expected.map((a) => JSON.parse(a));
  assert.ok(answers.filter((a) => a.error).length >= 20);
  assert.ok(answers.filter((a) => a.writes).length >= 30);
});

// KESTRIX_WEB_RANDOM_CASES and KESTRIX_WEB_SEED run more cases, or others.
const RANDOM = Number(process.env.KESTRIX_WEB_RANDOM_CASES || 3000);
const SEED = Number(process.env.KESTRIX_WEB_SEED || 20260611);

test(`${RANDOM} random cases from a fixed seed give the native core's answers`, async () => {
  const cases = randomCases(RANDOM, SEED);
  compare(cases, native(cases), await wasm(cases));
});

test("the page writes the core's texts where the desktop writes them", async () => {
  const { page } = edition;
  const cases = tableCases().filter((c, i) => i % 3 === 0);
  const answers = native(cases).map((a) => JSON.parse(a));
  for (let i = 0; i < cases.length; ++i) {
    const c = cases[i];
    const pageId = await page.evaluate((id) => document.getElementById(id).closest(".page").id, c.button);
    const index = await page.evaluate((id) => window.KESTRIX_CONFIG.pages.indexOf(id), pageId);
    await page.click(`#tab${index}`);
    if (c.option) await page.check(`#${c.option}`);
    for (const [box, value] of Object.entries(c.boxes)) {
      // Hidden boxes keep what they hold; the core reads them all the same.
      await page.evaluate(([id, v]) => (document.getElementById(id).value = v), [box, value]);
    }
    const before = await page.evaluate(() =>
      Array.from(document.querySelectorAll(".page .label span, .page input")).map((e) => e.textContent + "|" + (e.value ?? "")));
    await page.click(`#${c.button}`);
    const answer = answers[i];
    if (answer.error) {
      await page.waitForSelector("#dialog:not([hidden])");
      assert.equal(await page.textContent("#dialog-text"), answer.error);
      await page.keyboard.press("Enter");
      await page.waitForSelector("#dialog", { state: "hidden" });
      const afterTexts = await page.evaluate(() =>
        Array.from(document.querySelectorAll(".page .label span, .page input")).map((e) => e.textContent + "|" + (e.value ?? "")));
      assert.deepEqual(afterTexts, before, "an input error writes nothing");
    } else {
      for (const w of answer.writes) {
        const shown = await page.evaluate((id) => {
          const el = document.getElementById(id);
          return el.tagName === "INPUT" ? el.value : el.textContent;
        }, w.control);
        assert.equal(shown, w.text, `${c.button} ${c.option}: ${w.control}`);
      }
    }
  }
  assert.deepEqual(edition.errors, []);
});
