// The browser edition's speed and size, in Debian's headless Chromium (not a test):
//   node bench/web/bench.mjs [build/web] [runs]
// - first paint (first-contentful-paint) of index.html from a file: address, against an empty
//   page measured the same way, alternately, in the same browser: medians, with a mouse on the
//   desktop window and on a phone;
// - the time until the core is loaded and Form_Load has run;
// - a Calculate click until its result is written, and until the next frame: medians;
// - the gzipped size (level 9) of everything the page loads.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { indexUrl, launch } from "../../tests/web/browser.mjs";
import { TOUCH_PROFILES, browserOptions } from "../../tests/web/profiles.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] || path.join(here, "../../build/web"));
const runs = Number(process.argv[3] || 25);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => `${x.toFixed(1)} ms`;

const scratch = mkdtempSync(path.join(tmpdir(), "kestrix-bench-"));
const emptyUrl = pathToFileURL(path.join(scratch, "empty.html")).href;
writeFileSync(path.join(scratch, "empty.html"),
  '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>empty</title></head><body>.</body></html>\n');

async function firstPaint(context, url, waitReady) {
  const page = await context.newPage();
  await page.goto(url);
  if (waitReady) await page.waitForSelector("html[data-ready=true]");
  const times = await page.evaluate(async () => {
    const entry = () => performance.getEntriesByName("first-contentful-paint")[0];
    for (let i = 0; i < 100 && !entry(); ++i) await new Promise((r) => setTimeout(r, 10));
    const ready = performance.getEntriesByName("kestrix-ready")[0];
    return { paint: entry() ? entry().startTime : NaN, ready: ready ? ready.startTime : NaN };
  });
  await page.close();
  return times;
}

async function paints(context) {
  // Warm up the browser and the file cache once each.
  await firstPaint(context, emptyUrl, false);
  await firstPaint(context, indexUrl(webDir), true);
  const edition = [];
  const empty = [];
  const ready = [];
  for (let i = 0; i < runs; ++i) {
    const e = await firstPaint(context, emptyUrl, false);
    const k = await firstPaint(context, indexUrl(webDir), true);
    empty.push(e.paint);
    edition.push(k.paint);
    ready.push(k.ready);
  }
  return { edition, empty, ready };
}
const line = (name, p) => {
  const ratio = median(p.edition) / median(p.empty);
  return `first paint, file:, ${name}, median of ${runs}: ${ms(median(p.edition))} (empty page ${ms(median(p.empty))}, ratio ${ratio.toFixed(2)}, +${ms(median(p.edition) - median(p.empty))})`;
};

const phone = await launch(browserOptions(TOUCH_PROFILES[0]));
let onPhone;
try {
  onPhone = await paints(phone.context);
} finally {
  await phone.close();
}

const browser = await launch();
try {
  const { edition, empty, ready } = await paints(browser.context);

  // Everything the page loads, gzipped.
  const page = await browser.context.newPage();
  const loaded = [];
  page.on("request", (r) => loaded.push(r.url()));
  await page.goto(indexUrl(webDir));
  await page.waitForSelector("html[data-ready=true]");
  await page.waitForLoadState("load");
  let raw = 0;
  let gz = 0;
  const files = [];
  for (const url of new Set(loaded.filter((u) => u.startsWith("file:")))) {
    const bytes = readFileSync(fileURLToPath(url));
    const zipped = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += zipped;
    files.push(`${path.relative(webDir, fileURLToPath(url))} ${bytes.length} -> ${zipped}`);
  }

  // Calculate on the triangle page: in the page, so only the page's own work is timed.
  await page.click("#tab3");
  const clicks = await page.evaluate(async (n) => {
    const button = document.getElementById("CommandRightAng");
    const a = document.getElementById("TextRAside_a");
    const label = document.querySelector("#Labside_a span");
    const written = [];
    const framed = [];
    for (let i = 0; i < n; ++i) {
      a.value = String(2 + (i % 7) / 10);
      const t0 = performance.now();
      button.click();
      const t1 = performance.now();
      if (!label.textContent.startsWith("a = ")) throw new Error("no result written");
      await new Promise((r) => requestAnimationFrame(() => r()));
      written.push(t1 - t0);
      framed.push(performance.now() - t0);
    }
    return { written, framed };
  }, 200);
  await page.close();

  console.log(`web edition: ${webDir}`);
  console.log(line("desktop window", { edition, empty }));
  console.log(line("phone (390 x 844, touch)", onPhone));
  console.log(`core loaded and Form_Load run, median: ${ms(median(ready))}`);
  console.log(`Calculate click to its written result, median of 200: ${ms(median(clicks.written))} (to the next frame ${ms(median(clicks.framed))})`);
  console.log(`everything the page loads: ${files.length} files, ${(raw / 1024).toFixed(1)} KiB, gzipped ${(gz / 1024).toFixed(1)} KiB (target 150 kB)`);
  for (const f of files) console.log(`  ${f}`);
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
