// The browser edition's speed and size, in Debian's headless Chromium (not a test):
//   node bench/web/bench.mjs [build/web] [runs]
// - first paint (first-contentful-paint) of index.html from a file: address, against an empty
//   page measured the same way, alternately, in the same browser, and in the same loads the
//   time until the page is ready (the `kestrix-ready` mark: the first page's list and every
//   Calculate answer) and until every page is built: medians, with a mouse on the desktop
//   window and on a phone whose CPU is slowed four times (Emulation.setCPUThrottlingRate 4,
//   the usual stand-in for a mid-range phone);
// - the same served over HTTP, a second visit (the service worker and the code cache warm);
// - a Calculate click until its result is written, and until the next frame: medians;
// - the gzipped size (level 9) of everything the page loads.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { indexUrl, launch } from "../../tests/web/browser.mjs";
import { TOUCH_PROFILES, browserOptions } from "../../tests/web/profiles.mjs";
import { serve } from "../../tests/web/serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] || path.join(here, "../../build/web"));
const runs = Number(process.argv[3] || 25);
const SLOWDOWN = 4;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => `${x.toFixed(0)} ms`;

const scratch = mkdtempSync(path.join(tmpdir(), "kestrix-bench-"));
const emptyUrl = pathToFileURL(path.join(scratch, "empty.html")).href;
writeFileSync(path.join(scratch, "empty.html"),
  '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>empty</title></head><body>.</body></html>\n');

// One load in a new tab (slowed `rate` times): its first paint, its ready mark and the moment
// every page is built.
async function load(context, url, rate, edition) {
  const page = await context.newPage();
  if (rate > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  }
  await page.goto(url);
  if (edition) await page.waitForSelector("html[data-ready=true]", { timeout: 60000 });
  const times = await page.evaluate(async () => {
    const entry = (name) => performance.getEntriesByName(name)[0];
    for (let i = 0; i < 100 && !entry("first-contentful-paint"); ++i) await new Promise((r) => setTimeout(r, 10));
    const at = (name) => (entry(name) ? entry(name).startTime : NaN);
    return { paint: at("first-contentful-paint"), ready: at("kestrix-ready"), complete: at("kestrix-complete") };
  });
  await page.close();
  return times;
}

// Alternated loads of the empty page and the edition.
async function paints(context, url, rate) {
  await load(context, emptyUrl, rate, false);
  await load(context, url, rate, true);
  const empty = [];
  const edition = [];
  for (let i = 0; i < runs; ++i) {
    empty.push((await load(context, emptyUrl, rate, false)).paint);
    edition.push(await load(context, url, rate, true));
  }
  return { empty, edition };
}

function report(name, p) {
  const paint = median(p.edition.map((e) => e.paint));
  const ready = median(p.edition.map((e) => e.ready));
  const ratios = p.edition.map((e) => e.ready / e.paint);
  const complete = median(p.edition.map((e) => e.complete));
  const empty = median(p.empty);
  console.log(`${name}, median of ${runs}: first paint ${ms(paint)} (empty page ${ms(empty)}), ` +
              `ready ${ms(ready)}, ready / first paint ${median(ratios).toFixed(2)} ` +
              `(of the medians ${(ready / paint).toFixed(2)})` +
              (Number.isNaN(complete) ? "" : `, every page built ${ms(complete)}`));
}

const phone = TOUCH_PROFILES[0];
const profiles = [
  { name: "desktop window", options: {}, rate: 1 },
  { name: `phone (390 x 844, touch, CPU slowed ${SLOWDOWN}x)`, options: browserOptions(phone), rate: SLOWDOWN },
];

console.log(`web edition: ${webDir}`);
for (const profile of profiles) {
  const b = await launch(profile.options);
  try {
    report(`file:, ${profile.name}`, await paints(b.context, indexUrl(webDir), profile.rate));
  } finally {
    await b.close();
  }
}

// Served: the first visit installs the service worker; every later visit is a second visit.
const server = await serve(webDir);
try {
  for (const profile of profiles) {
    const b = await launch(profile.options);
    try {
      const first = await b.context.newPage();
      await first.goto(server.url);
      await first.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
      await first.close();
      report(`http:, second visit, ${profile.name}`, await paints(b.context, server.url, profile.rate));
    } finally {
      await b.close();
    }
  }
} finally {
  await server.close();
}

const browser = await launch();
try {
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

  console.log(`Calculate click to its written result, median of 200: ${median(clicks.written).toFixed(1)} ms (to the next frame ${median(clicks.framed).toFixed(1)} ms)`);
  console.log(`everything the page loads from file:: ${files.length} files, ${(raw / 1024).toFixed(1)} KiB, gzipped ${(gz / 1024).toFixed(1)} KiB (target 150 kB)`);
  for (const f of files) console.log(`  ${f}`);
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
