import { chromium } from "playwright-core";
const b = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox","--disable-gpu"] });
for (const vp of [{width:1024,height:640},{width:390,height:844}]) {
const p = await b.newPage({viewport: vp});
await p.addInitScript(() => {
  window.__f = [];
  const frame = (t) => {
    const painted = new ResizeObserver(() => { painted.disconnect();
      const lab = document.querySelector("[style*='--fx']");
      window.__f.push([t, performance.now(), document.querySelectorAll("body [id]").length, !!document.getElementById("LabCopyNote"), lab && lab.getAttribute("style").includes("--ax"), document.readyState]); });
    painted.observe(document.documentElement);
    if (window.__f.length < 20) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  const m = performance.mark.bind(performance);
  performance.mark = (n, ...r) => { window.__f.push([n, performance.now()]); return m(n, ...r); };
});
await p.goto("file:///work/main/build/web/index.html");
await p.waitForSelector("html[data-ready=true]");
console.log(await p.evaluate(() => { const e = performance.getEntriesByName("first-contentful-paint")[0]; return JSON.stringify({ start: e.startTime, paintTime: e.paintTime, f: window.__f.slice(0, 8) }); }));
}
await b.close();
