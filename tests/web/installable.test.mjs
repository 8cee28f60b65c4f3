// The edition served over HTTP (a small static server on 127.0.0.1, serve.mjs): the manifest
// that makes it installable, the service worker that keeps every file it loads, the edition
// working after the server has gone, a new build's worker replacing the old build's files, and
// a second visit taking the module from the worker, compiled while it streams.
import test from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { args } from "./run.mjs";
import { launch } from "./browser.mjs";
import { serve } from "./serve.mjs";

function pngSize(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.subarray(1, 4).toString(), "PNG", file);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test("the manifest: name, start address, standalone, icons of 192 and 512 px from the program's icon", () => {
  const manifest = JSON.parse(readFileSync(path.join(args.web, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.name, "Tolvane - Kestrix");
  assert.equal(manifest.start_url, "index.html");
  assert.equal(manifest.display, "standalone");
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.ok(icon, `${size} px icon`);
    assert.deepEqual(pngSize(path.join(args.web, icon.src)), [size, size]);
  }
});

test("served over HTTP: installable, and working offline after the first visit", async () => {
  const server = await serve(path.resolve(args.web));
  let serverUp = true;
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(server.url);
    await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
    // The manifest as the browser reads it.
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector("link[rel=manifest]");
      return link && (await (await fetch(link.href)).json()).name;
    });
    assert.equal(manifest, "Tolvane - Kestrix");
    // The worker takes the page over and has kept every file the page loaded.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const kept = await page.evaluate(async () => {
      const keys = await caches.keys();
      const cache = await caches.open(keys[0]);
      return { keys, files: (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)) };
    });
    assert.equal(kept.keys.length, 1);
    assert.match(kept.keys[0], /^kestrix-[0-9a-f]{16}$/);
    const loaded = await page.evaluate(() => performance.getEntriesByType("resource")
      .map((e) => new URL(e.name)).filter((u) => u.origin === location.origin)
      .map((u) => u.pathname.slice(1)).filter((f) => f !== "sw.js"));
    for (const file of ["index.html", ...loaded]) assert.ok(kept.files.includes(file), `${file} kept`);
    // Every link of the edition is served from the folder and kept: the product page.
    const links = await page.evaluate(() => [document.getElementById("Command1").dataset.link,
      ...Array.from(document.querySelectorAll("a[href]"), (a) => a.getAttribute("href"))]);
    const productPage = async () => {
      const [popup] = await Promise.all([page.context().waitForEvent("page"), page.click("#Command1")]);
      const response = await popup.waitForLoadState("load").then(() => popup.evaluate(() => ({
        url: location.href, title: document.title,
        edition: document.querySelector("a[href='index.html']") !== null })));
      await popup.close();
      return response;
    };
    for (const link of links) {
      const url = new URL(link, server.url);
      assert.ok(url.href.startsWith(server.url), `${link} inside the served folder`);
      assert.ok(kept.files.includes(url.pathname.slice(1)), `${link} kept`);
    }
    const online = await productPage();
    assert.equal(online.url, new URL("tolvane-kestrix.html", server.url).href);
    assert.match(online.title, /^Tolvane Kestrix/);
    assert.equal(online.edition, true, "the product page links back to the edition");

    // The server gone and the network off: the edition still opens and calculates.
    await server.close();
    serverUp = false;
    await browser.context.setOffline(true);
    await page.reload();
    await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
    await page.click("#tab5");
    await page.fill("#TextDecEqu_input_in", "1");
    await page.click("#CommandDecEqu_in");
    assert.equal(await page.textContent("#LabDecEqu_output_mm"), "converts to 25.4 mm");
    await page.click("#tab1");
    assert.notEqual(await page.inputValue("#txtPanHmm"), "");
    assert.equal(await page.isVisible("#ImageScrwData_mm"), true);
    const offline = await productPage();
    assert.match(offline.title, /^Tolvane Kestrix/, "the product page offline");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    if (serverUp) await server.close();
  }
});

test("a new build's service worker replaces the old build's files", async () => {
  const server = await serve(path.resolve(args.web));
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const first = await page.evaluate(() => caches.keys());
    // The next build: other files, so another version in its sw.js.
    const worker = readFileSync(path.join(args.web, "sw.js"), "utf8");
    const version = worker.match(/const VERSION = "([0-9a-f]{16})"/)[1];
    const next = version.replace(/^./, (c) => (c === "0" ? "1" : "0"));
    server.replace.set("sw.js", worker.replace(version, next));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction((v) => caches.keys().then((k) => k.length === 1 && k[0] === `kestrix-${v}`),
                               next, { timeout: 20000, polling: 200 });
    assert.deepEqual(first, [`kestrix-${version}`]);
  } finally {
    await browser.close();
    await server.close();
  }
});

test("served, a second visit compiles the module the worker keeps while it streams, and reads no module as text", async () => {
  const server = await serve(path.resolve(args.web));
  const browser = await launch();
  try {
    const first = await browser.context.newPage();
    await first.goto(server.url);
    await first.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    await first.waitForSelector("html[data-ready=true]", { timeout: 20000 });
    const kept = await first.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
    });
    assert.ok(kept.includes("core.wasm"), "the worker keeps the module");
    assert.ok(!kept.includes("core.wasm.js"), "the module as text is for file: addresses only");
    await first.close();

    server.requested.length = 0;
    const page = await browser.context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    // Every way the page could compile or decode a module, counted.
    await page.addInitScript(() => {
      window.__calls = [];
      for (const name of ["compile", "compileStreaming", "instantiate", "instantiateStreaming"]) {
        const original = WebAssembly[name];
        WebAssembly[name] = function (...values) {
          window.__calls.push(`${name}(${values[0] instanceof WebAssembly.Module ? "compiled" : "bytes"})`);
          return original.apply(this, values);
        };
      }
      const atob = window.atob;
      window.atob = (...values) => {
        window.__calls.push("atob");
        return atob(...values);
      };
    });
    await page.goto(server.url);
    await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
    const seen = await page.evaluate(() => ({
      calls: window.__calls,
      text: "KESTRIX_WASM" in window,
      modules: performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.slice(1))
        .filter((f) => f.startsWith("core.wasm")),
      fromWorker: performance.getEntriesByType("resource").filter((e) => e.name.endsWith("/core.wasm"))
        .every((e) => e.workerStart > 0),
    }));
    assert.deepEqual(seen.calls, ["compileStreaming(bytes)", "instantiate(compiled)"]);
    assert.deepEqual(seen.modules, ["core.wasm"]);
    assert.equal(seen.fromWorker, true);
    assert.equal(seen.text, false);
    assert.ok(!server.requested.includes("core.wasm"), "the module came from the worker's cache");
    // And it answers.
    await page.click("#tab5");
    await page.fill("#TextDecEqu_input_in", "1");
    await page.click("#CommandDecEqu_in");
    assert.equal(await page.textContent("#LabDecEqu_output_mm"), "converts to 25.4 mm");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});
