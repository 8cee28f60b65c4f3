// The browsers the edition is tested in, all Debian's, none downloaded, no network reached:
// Chromium (headless, driven by playwright-core), Firefox ESR (headless, puppeteer-core over
// WebDriver BiDi) and WebKitGTK (its MiniBrowser under Xvfb, through WebKitWebDriver and the
// small W3C WebDriver client below). Each test file drives one engine, chosen by --engine.
//
// Chromium's pages are playwright's own. Firefox's and WebKit's are `EnginePage`s, which offer
// the part of playwright's page the cross-engine tests use (evaluate, waits, click, tap, fill,
// check, selectOption, the keyboard, screenshots) with the same meaning, so one test text runs in
// all three. An engine that cannot start throws: the test fails, it is never skipped.
import { chromium } from "playwright-core";
import { pathToFileURL } from "node:url";
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { deflateSync, inflateSync } from "node:zlib";
import path from "node:path";
import { args } from "./run.mjs";

export const CHROMIUM = process.env.KESTRIX_CHROMIUM || "/usr/bin/chromium";
export const FIREFOX = process.env.KESTRIX_FIREFOX || "/usr/bin/firefox-esr";
export const WEBKIT_DRIVER = process.env.KESTRIX_WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver";
export const ENGINES = ["chromium", "firefox", "webkit"];
// The engine this test file drives.
export const ENGINE = args.engine || "chromium";
if (!ENGINES.includes(ENGINE)) throw new Error(`--engine ${ENGINE}: not one of ${ENGINES.join(", ")}`);

const FLAGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-dev-shm-usage",
];

// A browser with a fresh profile; close() removes the profile too. Options (playwright's names):
// viewport, deviceScaleFactor, hasTouch, isMobile. `engine` picks another browser than the
// file's.
export async function launch(options = {}, engine = ENGINE) {
  if (engine === "firefox") return launchFirefox(options);
  if (engine === "webkit") return launchWebKit(options);
  const profile = mkdtempSync(path.join(tmpdir(), "kestrix-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: FLAGS,
    viewport: { width: 1024, height: 640 },
    ...options,
  });
  return {
    engine,
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export function indexUrl(webDir) {
  return pathToFileURL(path.join(webDir, "index.html")).href;
}

// Opens the edition and waits until the core has run Form_Load's last steps. `errors` gathers
// the page's uncaught errors and console errors; `problems` every warning and error the engine
// reports about the page, its own included (a deprecated instruction, a rule it drops).
export async function openEdition(context, webDir, options = {}) {
  const page = await context.newPage();
  if (options.viewport) await page.setViewportSize(options.viewport);
  const errors = [];
  const problems = [];
  page.on("pageerror", (e) => {
    errors.push(String(e));
    problems.push(`uncaught: ${e}`);
  });
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
    if (["error", "warning", "warn", "assert"].includes(m.type())) problems.push(`${m.type()}: ${m.text()}`);
  });
  if (!page.engineProblems) {
    // Chromium's own messages (deprecations, interventions, failed loads) come through its Log
    // domain, not as console calls.
    const cdp = await page.context().newCDPSession(page);
    cdp.on("Log.entryAdded", ({ entry }) => {
      if (["warning", "error"].includes(entry.level)) problems.push(`${entry.source} ${entry.level}: ${entry.text}`);
    });
    await cdp.send("Log.enable");
  }
  await page.goto(indexUrl(webDir));
  await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
  // As a first visit, unless `keep` asks for what an earlier page of the browser kept (the
  // page, the sizes, the boxes); a page closed forgets what it kept.
  if (!options.keep && (await page.evaluate(() => document.documentElement.dataset.kept === "true"))) {
    await page.evaluate(() => window.kestrix.forget());
    await page.goto(indexUrl(webDir));
    await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
  }
  const close = page.close.bind(page);
  page.close = async (...rest) => {
    await page.evaluate(() => window.kestrix && window.kestrix.forget && window.kestrix.forget()).catch(() => {});
    return close(...rest);
  };
  if (page.engineProblems) page.engineProblems(problems);
  return { page, errors, problems };
}

// ---------------------------------------------------------------------------------------------
// What every engine's page offers beyond playwright's: nothing. EnginePage gives Firefox and
// WebKit the part of playwright's page the tests use, built on a few primitives each engine's
// driver provides: run(fn, arg), pointer(x, y, kind, count), keys(combo), text(string).

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The point playwright aims at: an element's centre, or `position` from its top left corner,
// once it is scrolled into view.
function aim([selector, position]) {
  const el = document.querySelector(selector);
  if (!el) return { missing: true };
  el.scrollIntoView({ block: "nearest", inline: "nearest" });
  const r = el.getBoundingClientRect();
  return position
    ? { x: r.left + position.x, y: r.top + position.y }
    : { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}

class EnginePage {
  constructor(engine) {
    this.engine = engine;
    this.listeners = { console: [], pageerror: [], close: [] };
    this.keyboard = {
      press: (combo) => this.keys(combo),
      type: (text) => this.text(text),
    };
    this.mouse = {
      click: (x, y) => this.pointer(x, y, "mouse", 1),
      dblclick: (x, y) => this.pointer(x, y, "mouse", 2),
    };
  }
  on(event, handler) {
    this.listeners[event].push(handler);
  }
  emit(event, value) {
    for (const handler of this.listeners[event]) handler(value);
  }
  async evaluate(fn, arg) {
    return this.run(fn, arg);
  }
  async waitForFunction(fn, arg, { timeout = 20000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.run(fn, arg);
      if (value) return value;
      if (Date.now() > end) throw new Error(`${this.engine}: timed out waiting for ${String(fn).slice(0, 200)}`);
      await sleep(50);
    }
  }
  waitForTimeout(ms) {
    return sleep(ms);
  }
  // States as playwright's: attached, visible (the default), hidden.
  async waitForSelector(selector, { state = "visible", timeout = 20000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const now = await this.run(([s]) => {
        const el = document.querySelector(s);
        const visible = !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
        return { attached: !!el, visible };
      }, [selector]);
      if (state === "attached" ? now.attached : state === "hidden" ? !now.visible : now.visible) return;
      if (Date.now() > end) throw new Error(`${this.engine}: timed out waiting for ${selector} to be ${state}`);
      await sleep(50);
    }
  }
  async element(selector, fn) {
    const result = await this.run(([s, f]) => {
      const el = document.querySelector(s);
      // eslint-disable-next-line no-new-func
      return el ? { value: new Function("el", `return (${f})(el)`)(el) } : null;
    }, [selector, String(fn)]);
    if (!result) throw new Error(`${this.engine}: no element ${selector}`);
    return result.value;
  }
  textContent(selector) {
    return this.element(selector, (el) => el.textContent);
  }
  getAttribute(selector, name) {
    return this.run(([s, n]) => {
      const el = document.querySelector(s);
      return el ? el.getAttribute(n) : null;
    }, [selector, name]);
  }
  inputValue(selector) {
    return this.element(selector, (el) => el.value);
  }
  isChecked(selector) {
    return this.element(selector, (el) => el.checked);
  }
  isVisible(selector) {
    return this.run(([s]) => {
      const el = document.querySelector(s);
      return !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
    }, [selector]);
  }
  focus(selector) {
    return this.element(selector, (el) => el.focus());
  }
  async at(selector, position) {
    await this.waitForSelector(selector);
    const point = await this.run(aim, [selector, position]);
    if (point.missing) throw new Error(`${this.engine}: no element ${selector}`);
    return point;
  }
  async click(selector, { position } = {}) {
    const { x, y } = await this.at(selector, position);
    await this.pointer(x, y, "mouse", 1);
  }
  async dblclick(selector, { position } = {}) {
    const { x, y } = await this.at(selector, position);
    await this.pointer(x, y, "mouse", 2);
  }
  async tap(selector) {
    const { x, y } = await this.at(selector);
    await this.pointer(x, y, "touch", 1);
  }
  // The few locator calls the tests make, on the first match.
  locator(selector) {
    return {
      scrollIntoViewIfNeeded: () => this.element(selector, (el) => el.scrollIntoView({ block: "nearest" })),
      click: (options) => this.click(selector, options),
      dblclick: (options) => this.dblclick(selector, options),
      count: () => this.run(([s]) => document.querySelectorAll(s).length, [selector]),
    };
  }
  // A radio or check box clicked unless it is already on, as playwright does.
  async check(selector) {
    if (!(await this.isChecked(selector))) await this.click(selector);
    if (!(await this.isChecked(selector))) throw new Error(`${this.engine}: ${selector} did not turn on`);
  }
  // Chooses the item and fires input and change, as playwright does.
  async selectOption(selector, { label, index }) {
    const ok = await this.run(([s, l, i]) => {
      const list = document.querySelector(s);
      const at = l !== null ? Array.from(list.options).findIndex((o) => o.label === l || o.text === l) : i;
      if (at < 0 || at >= list.options.length) return false;
      list.selectedIndex = at;
      list.dispatchEvent(new Event("input", { bubbles: true }));
      list.dispatchEvent(new Event("change", { bubbles: true }));
      return true;
    }, [selector, label ?? null, index ?? null]);
    if (!ok) throw new Error(`${this.engine}: ${selector} has no item ${label ?? index}`);
  }
  // The box's text replaced by typing, as a user does: focus, select all, type.
  async fill(selector, value) {
    await this.element(selector, (el) => {
      el.focus();
      el.select();
    });
    if (value === "") await this.keys("Delete");
    else await this.text(value);
    const now = await this.inputValue(selector);
    if (now !== value) throw new Error(`${this.engine}: ${selector} holds "${now}" after typing "${value}"`);
  }
}

// ---------------------------------------------------------------------------------------------
// Firefox ESR over WebDriver BiDi.

// A touch screen as Firefox sees one: a coarse primary pointer and touch events; and a phone's
// scroll bars, laid over the page rather than taking its width.
const FIREFOX_TOUCH = {
  "ui.primaryPointerCapabilities": 1,
  "ui.allPointerCapabilities": 1,
  "dom.w3c_touch_events.enabled": 1,
};
const FIREFOX_MOBILE = { "ui.useOverlayScrollbars": 1 };
const FIREFOX_QUIET = {
  "devtools.console.stdout.chrome": false,
  "browser.shell.checkDefaultBrowser": false,
  "datareporting.policy.dataSubmissionEnabled": false,
  "toolkit.telemetry.reportingpolicy.firstRun": false,
  "network.captive-portal-service.enabled": false,
};

// Firefox writes its script warnings and errors (the page's and its own) to its output:
// "JavaScript warning: FILE, line N: TEXT". The page's are those not from the browser itself.
const FIREFOX_MESSAGE = /^JavaScript (warning|error): (.*?), line \d+: (.*)$/;
const BROWSER_OWN = /^(resource|chrome|jar|moz-extension|about):/;

class FirefoxPage extends EnginePage {
  constructor(browser, page, viewport) {
    super("firefox");
    this.browser = browser;
    this.page = page;
    this.viewport = viewport;
    this.seen = [];
    page.on("console", (m) => this.emit("console", { type: () => m.type(), text: () => m.text() }));
    page.on("pageerror", (e) => this.emit("pageerror", e));
    page.on("close", () => this.emit("close", this));
  }
  // Problems Firefox reports only in its own output, added to the page's list as they come.
  engineProblems(list) {
    this.seen = list;
    for (const line of this.browser.output.splice(0)) list.push(line);
    this.browser.sinks.add(list);
  }
  context() {
    return this.browser.context;
  }
  run(fn, arg) {
    return this.page.evaluate(fn, arg);
  }
  async goto(url) {
    await this.page.goto(url);
  }
  async pointer(x, y, kind, count) {
    if (kind === "touch") await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y, { count });
  }
  async keys(combo) {
    const parts = combo.split("+");
    const key = parts.pop() || "+";
    for (const m of parts) await this.page.keyboard.down(m);
    // The keypad's Enter by its WebDriver code, which puppeteer has no name for.
    await this.page.keyboard.press(key === "NumpadEnter" ? "\uE007" : key);
    for (const m of parts.reverse()) await this.page.keyboard.up(m);
  }
  async text(text) {
    await this.page.keyboard.type(text);
  }
  async setViewportSize({ width, height }) {
    this.viewport = { ...this.viewport, width, height };
    await this.page.setViewport(this.viewport);
  }
  viewportSize() {
    return { width: this.viewport.width, height: this.viewport.height };
  }
  async screenshot({ path: file, clip, fullPage } = {}) {
    return Buffer.from(await this.page.screenshot({ path: file, clip, fullPage, type: "png" }));
  }
  async close() {
    this.browser.sinks.delete(this.seen);
    await this.page.close();
  }
}

async function launchFirefox(options) {
  const { default: puppeteer } = await import("puppeteer-core");
  const { viewport = { width: 1024, height: 640 }, deviceScaleFactor = 1, hasTouch = false, isMobile = false } = options;
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: FIREFOX,
    headless: true,
    extraPrefsFirefox: { ...FIREFOX_QUIET, ...(hasTouch ? FIREFOX_TOUCH : {}), ...(isMobile ? FIREFOX_MOBILE : {}) },
  });
  const state = { output: [], sinks: new Set(), context: null };
  const take = (chunk) => {
    for (const line of String(chunk).split("\n")) {
      const m = FIREFOX_MESSAGE.exec(line.trim());
      if (!m || BROWSER_OWN.test(m[2])) continue;
      const problem = `${m[1]}: ${m[2] || "(module)"}: ${m[3]}`;
      if (state.sinks.size === 0) state.output.push(problem);
      for (const sink of state.sinks) sink.push(problem);
    }
  };
  const child = browser.process();
  child.stdout?.on("data", take);
  child.stderr?.on("data", take);
  const version = await browser.version();
  const setting = { width: viewport.width, height: viewport.height, deviceScaleFactor, hasTouch, isMobile };
  state.context = {
    async newPage() {
      const page = await browser.newPage();
      await page.setViewport(setting);
      return new FirefoxPage(state, page, { ...setting });
    },
  };
  return {
    engine: "firefox",
    version,
    context: state.context,
    async close() {
      await browser.close();
    },
  };
}

// ---------------------------------------------------------------------------------------------
// WebKitGTK's MiniBrowser through WebKitWebDriver, under an Xvfb of its own.

const KEY = {
  Control: "\uE009", Shift: "\uE008", Alt: "\uE00A", Meta: "\uE03D", Enter: "\uE006",
  NumpadEnter: "\uE007", Escape: "\uE00C", Delete: "\uE017", Backspace: "\uE003", Tab: "\uE004",
  ArrowUp: "\uE013", ArrowDown: "\uE015", ArrowLeft: "\uE012", ArrowRight: "\uE014",
  Home: "\uE011", End: "\uE010", PageUp: "\uE00E", PageDown: "\uE00F", Space: " ",
};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An Xvfb on a display it picks itself; resolves to [process, display].
function startXvfb(width, height) {
  return new Promise((resolve, reject) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp"],
                       { stdio: ["ignore", "ignore", "pipe", "pipe"] });
    let said = "";
    let err = "";
    xvfb.stderr.on("data", (d) => (err += d));
    xvfb.stdio[3].on("data", (d) => {
      said += d;
      if (said.includes("\n")) resolve([xvfb, `:${said.trim()}`]);
    });
    xvfb.on("error", reject);
    xvfb.on("exit", (code) => reject(new Error(`Xvfb ended (${code}): ${err.trim()}`)));
  });
}

function miniBrowser() {
  for (const lib of ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"]) {
    if (!existsSync(lib)) continue;
    for (const dir of readdirSync(lib).filter((d) => d.startsWith("webkit2gtk-")).sort().reverse()) {
      const binary = path.join(lib, dir, "MiniBrowser");
      if (existsSync(binary)) return binary;
    }
  }
  throw new Error("WebKitGTK's MiniBrowser not found (Debian's libwebkit2gtk-4.1-0 ships it)");
}

// PNG in and out, for cutting a part of a screenshot: 8-bit RGB or RGBA, not interlaced, as
// the engines write them.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function readPng(png) {
  let at = 8;
  let header = null;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    else if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[header.colour];
  if (header.depth !== 8 || !channels || header.interlace) throw new Error("screenshot: an unexpected PNG form");
  const raw = inflateSync(Buffer.concat(data));
  const stride = header.width * channels;
  const pixels = Buffer.alloc(stride * header.height);
  for (let y = 0; y < header.height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up[i];
      const c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 0xff;
    }
  }
  return { ...header, channels, pixels };
}
function writePng({ width, height, colour, channels, pixels }) {
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = colour;
  const stride = width * channels;
  const raw = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; ++y) pixels.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", ihdr),
                        chunk("IDAT", deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}
// The part of a screenshot a box in CSS pixels covers, kept inside the picture.
export function cropPng(png, clip, ratio = 1) {
  const image = readPng(png);
  const x0 = Math.max(0, Math.floor(clip.x * ratio));
  const y0 = Math.max(0, Math.floor(clip.y * ratio));
  const x1 = Math.min(image.width, Math.ceil((clip.x + clip.width) * ratio));
  const y1 = Math.min(image.height, Math.ceil((clip.y + clip.height) * ratio));
  const width = Math.max(1, x1 - x0);
  const height = Math.max(1, y1 - y0);
  const pixels = Buffer.alloc(width * height * image.channels);
  for (let y = 0; y < height; ++y) {
    const from = ((y0 + y) * image.width + x0) * image.channels;
    image.pixels.copy(pixels, y * width * image.channels, from, from + width * image.channels);
  }
  return writePng({ width, height, colour: image.colour, channels: image.channels, pixels });
}

class WebDriver {
  constructor(base) {
    this.base = base;
  }
  async call(method, route, body) {
    const response = await fetch(this.base + route, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${route}: ${value?.error} ${value?.message ?? ""}`);
    return value;
  }
}

class WebKitPage extends EnginePage {
  constructor(state, handle) {
    super("webkit");
    this.state = state;
    this.handle = handle;
  }
  get s() {
    return `/session/${this.state.session}`;
  }
  async use() {
    if (this.state.current !== this.handle) {
      await this.state.driver.call("POST", `${this.s}/window`, { handle: this.handle });
      this.state.current = this.handle;
    }
  }
  context() {
    return this.state.context;
  }
  async run(fn, arg) {
    await this.use();
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(arguments[0]))
        .then((value) => done({ value: value === undefined ? null : value }), (e) => done({ error: String(e && e.stack || e) }));`;
    const result = await this.state.driver.call("POST", `${this.s}/execute/async`, { script, args: [arg ?? null] });
    if (result.error) throw new Error(`webkit: ${result.error}`);
    return result.value;
  }
  // The page's errors and console warnings as its scripts meet them: WebKitWebDriver gives no
  // access to the console, so a watcher is put in the page as soon as it has loaded.
  engineProblems(list) {
    this.sink = list;
  }
  async watch() {
    await this.run(() => {
      if (window.__kxProblems) return;
      const seen = (window.__kxProblems = []);
      for (const level of ["warn", "error", "assert"]) {
        const original = console[level];
        console[level] = (...a) => {
          if (level !== "assert" || !a[0]) seen.push(`${level}: ${a.slice(level === "assert" ? 1 : 0).join(" ")}`);
          return original.apply(console, a);
        };
      }
      addEventListener("error", (e) => seen.push(`uncaught: ${e.message}`));
      addEventListener("unhandledrejection", (e) => seen.push(`uncaught: ${e.reason}`));
    });
  }
  async collect() {
    const found = (await this.run(() => (window.__kxProblems || []).splice(0))) || [];
    for (const p of found) {
      if (this.sink) this.sink.push(p);
      if (p.startsWith("uncaught: ")) this.emit("pageerror", p.slice(10));
      else if (p.startsWith("error: ")) this.emit("console", { type: () => "error", text: () => p.slice(7) });
    }
  }
  async goto(url) {
    await this.use();
    await this.state.driver.call("POST", `${this.s}/url`, { url });
    await this.watch();
  }
  async evaluate(fn, arg) {
    const value = await this.run(fn, arg);
    await this.collect();
    return value;
  }
  async actions(list) {
    await this.use();
    await this.state.driver.call("POST", `${this.s}/actions`, { actions: list });
    await this.state.driver.call("DELETE", `${this.s}/actions`);
  }
  async pointer(x, y, kind, count) {
    const at = { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport", duration: 0 };
    const press = [];
    for (let i = 0; i < count; ++i) press.push({ type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 });
    // MiniBrowser under Xvfb has no touch screen: a tap arrives as the click it gives too.
    await this.actions([{ type: "pointer", id: "pointer", parameters: { pointerType: "mouse" }, actions: [at, ...press] }]);
    await this.collect();
  }
  async keys(combo) {
    const parts = combo.split("+");
    const last = parts.pop() || "+";
    const code = (k) => KEY[k] ?? k;
    const down = [...parts, last].map((k) => ({ type: "keyDown", value: code(k) }));
    const up = [...parts, last].reverse().map((k) => ({ type: "keyUp", value: code(k) }));
    await this.actions([{ type: "key", id: "keyboard", actions: [...down, ...up] }]);
    await this.collect();
  }
  async text(text) {
    const actions = Array.from(text).flatMap((ch) => [{ type: "keyDown", value: ch }, { type: "keyUp", value: ch }]);
    await this.actions([{ type: "key", id: "keyboard", actions }]);
    await this.collect();
  }
  // The window sized so that its view, under MiniBrowser's toolbar, is the viewport asked for.
  async setViewportSize({ width, height }) {
    await this.use();
    let rect = { width, height };
    for (let i = 0; i < 6; ++i) {
      await this.state.driver.call("POST", `${this.s}/window/rect`, rect);
      // The window is resized by the X server in its own time: wait until the view has settled.
      let inner = await this.run(() => [innerWidth, innerHeight]);
      for (let wait = 0; wait < 10; ++wait) {
        await sleep(50);
        const now = await this.run(() => [innerWidth, innerHeight]);
        if (now[0] === inner[0] && now[1] === inner[1]) break;
        inner = now;
      }
      if (inner[0] === width && inner[1] === height) return;
      rect = { width: rect.width + width - inner[0], height: rect.height + height - inner[1] };
    }
    throw new Error(`webkit: cannot make a ${width} x ${height} view`);
  }
  async viewportSize() {
    const [width, height] = await this.run(() => [innerWidth, innerHeight]);
    return { width, height };
  }
  // The view, or the part `clip` gives, cut from it: WebKitWebDriver's element screenshot draws
  // the element alone, not what the page shows there.
  async screenshot({ path: file, clip } = {}) {
    await this.use();
    // What the page shows now: WebKitWebDriver may hand back the frame before the last change.
    await this.run(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    let png = Buffer.from(await this.state.driver.call("GET", `${this.s}/screenshot`), "base64");
    if (clip) {
      const ratio = await this.run(() => devicePixelRatio);
      png = cropPng(png, clip, ratio);
    }
    if (file) writeFileSync(file, png);
    return png;
  }
  // The last window stays, emptied, for the next page: closing it would end the session.
  async close() {
    await this.collect().catch(() => {});
    await this.use();
    this.state.pages.delete(this);
    if (this.state.pages.size === 0) {
      await this.state.driver.call("POST", `${this.s}/url`, { url: "about:blank" });
      this.state.fresh = true;
    } else {
      const left = await this.state.driver.call("DELETE", `${this.s}/window`);
      await this.state.driver.call("POST", `${this.s}/window`, { handle: left[0] });
      this.state.current = left[0];
    }
    this.emit("close", this);
  }
}

// MiniBrowser's toolbar made small enough for a phone's width: its GTK theme, in a
// configuration folder of this browser's own.
const WEBKIT_GTK_CSS = "* { min-width: 0; min-height: 0; font-size: 1px; padding: 0; margin: 0; border-width: 0; }\n";

async function launchWebKit(options) {
  const { viewport = { width: 1024, height: 640 }, deviceScaleFactor = 1 } = options;
  if (!Number.isInteger(deviceScaleFactor)) throw new Error("webkit: whole device pixel ratios only (GDK_SCALE)");
  const home = mkdtempSync(path.join(tmpdir(), "kestrix-webkit-"));
  mkdirSync(path.join(home, "gtk-3.0"));
  writeFileSync(path.join(home, "gtk-3.0", "gtk.css"), WEBKIT_GTK_CSS);
  const stops = [() => rmSync(home, { recursive: true, force: true })];
  const stop = async () => {
    for (const s of stops.reverse()) await s();
  };
  try {
    // Room for the largest view a test asks for, and the toolbar.
    const [xvfb, display] = await startXvfb(Math.max(viewport.width, 1280) * deviceScaleFactor,
                                            (Math.max(viewport.height, 1024) + 64) * deviceScaleFactor);
    stops.push(() => xvfb.kill());
    const port = await freePort();
    const env = { ...process.env, DISPLAY: display, GDK_SCALE: String(deviceScaleFactor), GDK_DPI_SCALE: "1",
                  XDG_CONFIG_HOME: home, NO_AT_BRIDGE: "1" };
    const driverProcess = spawn(WEBKIT_DRIVER, [`--port=${port}`], { env, stdio: ["ignore", "ignore", "pipe"] });
    let said = "";
    driverProcess.stderr.on("data", (d) => (said += d));
    const ended = new Promise((resolve) => driverProcess.on("exit", resolve));
    stops.push(async () => {
      driverProcess.kill();
      await ended;
    });
    const driver = new WebDriver(`http://127.0.0.1:${port}`);
    for (let i = 0; ; ++i) {
      try {
        if ((await driver.call("GET", "/status")).ready) break;
      } catch (e) {
        if (i > 100) throw new Error(`WebKitWebDriver did not start: ${said.trim() || e}`);
      }
      await sleep(100);
    }
    const created = await driver.call("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: miniBrowser(), args: ["--automation"] } } },
    });
    const state = { driver, session: created.sessionId, current: null, pages: new Set(), context: null, fresh: true };
    stops.push(() => driver.call("DELETE", `/session/${state.session}`).catch(() => {}));
    state.context = {
      async newPage() {
        let handle;
        if (state.fresh) {
          state.fresh = false;
          handle = await driver.call("GET", `/session/${state.session}/window`);
        } else {
          handle = (await driver.call("POST", `/session/${state.session}/window/new`, { type: "window" })).handle;
        }
        const page = new WebKitPage(state, handle);
        state.pages.add(page);
        await page.goto("about:blank");
        await page.setViewportSize(viewport);
        return page;
      },
    };
    return {
      engine: "webkit",
      version: created.capabilities.browserVersion,
      context: state.context,
      close: stop,
    };
  } catch (e) {
    await stop();
    throw e;
  }
}
