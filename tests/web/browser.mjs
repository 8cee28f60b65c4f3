// Debian's Chromium, headless, driven by playwright-core: no browser is downloaded, no network
// is reached (the flags stop Chromium's own background connections).
import { chromium } from "playwright-core";
import { pathToFileURL } from "node:url";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

export const CHROMIUM = process.env.KESTRIX_CHROMIUM || "/usr/bin/chromium";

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

// A browser with a fresh profile; close() removes the profile too. Options: viewport,
// deviceScaleFactor.
export async function launch(options = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), "kestrix-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: FLAGS,
    viewport: { width: 1024, height: 640 },
    ...options,
  });
  return {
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

// Opens the edition and waits until the core has run Form_Load's last steps.
export async function openEdition(context, webDir, options = {}) {
  const page = await context.newPage();
  if (options.viewport) await page.setViewportSize(options.viewport);
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  await page.goto(indexUrl(webDir));
  await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
  return { page, errors };
}
