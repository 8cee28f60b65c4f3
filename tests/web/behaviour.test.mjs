// The everyday behaviour both editions share, from the table of cases in
// tests/behaviour/cases.json that the desktop's Qt Test runs too. What a copy gives is read back
// as a user gets it: pasted into a box.
import test, { after, before } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { args } from "./run.mjs";
import { launch, openEdition } from "./browser.mjs";

const CASES = JSON.parse(readFileSync(path.join(args.source, "tests", "behaviour", "cases.json"), "utf8"));
const KEYS = { Return: "Enter", Enter: "NumpadEnter", Up: "ArrowUp", Down: "ArrowDown",
               Left: "ArrowLeft", Right: "ArrowRight" };

let browser;
before(async () => {
  browser = await launch();
});
after(async () => browser && (await browser.close()));

// Each case on a freshly opened page, as the desktop's on a fresh window.
let last = null;
async function fresh() {
  if (last) await last.close();
  last = (await openEdition(browser.context, args.web)).page;
  return last;
}
async function showPage(page, index) {
  await page.click(`#tab${index}`);
}
// The table's name for what has the focus: "tabs" for the row of tabs, "(browser)" when the
// focus has left the page for the browser's own controls.
function focusName(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    if (!document.hasFocus() || !el || el === document.body) return "(browser)";
    return el.classList.contains("tab") ? "tabs" : el.id;
  });
}
// The clipboard as a paste gives it, in a box of its own.
async function clipboard(page) {
  await page.evaluate(() => {
    let probe = document.getElementById("paste-probe");
    if (!probe) {
      probe = document.createElement("textarea");
      probe.id = "paste-probe";
      probe.style.cssText = "position:fixed;right:0;bottom:0;width:40px;height:20px;";
      document.body.append(probe);
    }
    probe.value = "";
    probe.focus();
  });
  await page.keyboard.press("Control+V");
  return page.inputValue("#paste-probe");
}
async function setClipboard(page, text) {
  await clipboard(page);
  await page.fill("#paste-probe", text);
  await page.focus("#paste-probe");
  await page.keyboard.press("Control+A");
  await page.keyboard.press("Control+C");
  assert.equal(await clipboard(page), text);
}
// Where a user aims at a value: its last character.
function lastCharacter(page, id) {
  return page.evaluate((i) => {
    const box = document.getElementById(i);
    const style = getComputedStyle(box);
    const context = document.createElement("canvas").getContext("2d");
    context.font = style.font;
    const width = context.measureText(box.value).width;
    const last = context.measureText(box.value.slice(-1)).width;
    const left = box.clientLeft + parseFloat(style.paddingLeft);
    const right = box.clientLeft + box.clientWidth - parseFloat(style.paddingRight);
    let end = left + width;
    if (style.textAlign === "right") end = right;
    else if (style.textAlign === "center") end = (left + right + width) / 2;
    return { x: end - last / 2, y: box.offsetHeight / 2 };
  }, id);
}
// Visible marks: the control drawn with the focus and without it differ.
async function drawn(page, id) {
  const box = await page.evaluate((i) => {
    const el = document.getElementById(i);
    const r = (el.closest("label") || el).getBoundingClientRect();
    return { x: r.x - 2, y: r.y - 2, width: r.width + 4, height: r.height + 4 };
  }, id);
  return page.screenshot({ clip: box, caret: "hide", animations: "disabled" });
}

test("the focus, and its mark, are on the first tab from the start", async () => {
  const page = await fresh();
  const start = CASES.start;
  assert.equal(await page.getAttribute(`#tab${start.page}`, "aria-selected"), "true");
  assert.equal(await focusName(page), start.focus);
  assert.equal(await page.evaluate(() => document.activeElement.id), `tab${start.page}`);
  assert.ok(await page.evaluate(() => document.activeElement.matches(":focus-visible")));
  const marked = await drawn(page, `tab${start.page}`);
  await page.focus("#CommandExit");
  assert.ok(!marked.equals(await drawn(page, `tab${start.page}`)), "no focus mark on the tab");
});

for (const c of CASES.copy) {
  test(`copy: ${c.name}`, async () => {
    const page = await fresh();
    await showPage(page, c.page);
    for (const [id, text] of Object.entries(c.texts || {})) await page.fill(`#${id}`, text);
    if (c.press) await page.click(`#${c.press}`);
    await setClipboard(page, "before");
    if (await page.evaluate((i) => document.getElementById(i).classList.contains("label"), c.control)) {
      // A result caption, aimed at the number's last digit.
      const at = await page.evaluate(([i, number]) => {
        const text = document.getElementById(i).querySelector("span").firstChild;
        const index = text.data.indexOf(number);
        if (index < 0) return null;
        const range = document.createRange();
        range.setStart(text, index + number.length - 1);
        range.setEnd(text, index + number.length);
        const r = range.getBoundingClientRect();
        // Whole pixels, where a mouse points.
        return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };
      }, [c.control, c.copies]);
      assert.ok(at, await page.textContent(`#${c.control}`));
      await page.mouse.dblclick(at.x, at.y);
      assert.equal(await page.evaluate(() => window.getSelection().toString()), c.copies);
    } else if (c.keys) {
      await page.focus(`#${c.control}`);
      for (const key of c.keys) await page.keyboard.press(KEYS[key]);
    } else if (c.cell) {
      const cell = page.locator(`#${c.control} tbody tr:nth-child(${c.cell[0] + 1}) td:nth-child(${c.cell[1] + 1})`);
      await cell.scrollIntoViewIfNeeded();
      if (c.how === "double-click") await cell.dblclick();
      else await cell.click();
      assert.equal(await focusName(page), c.control);
    } else {
      if (c.text !== undefined) await page.fill(`#${c.control}`, c.text);
      if (c.how === "double-click") {
        await page.dblclick(`#${c.control}`, { position: await lastCharacter(page, c.control) });
        if (c.copies !== null) {
          assert.equal(await page.evaluate((i) => {
            const box = document.getElementById(i);
            return box.value.slice(box.selectionStart, box.selectionEnd);
          }, c.control), c.copies);
        }
      } else {
        await page.focus(`#${c.control}`);
        await page.evaluate((i) => {
          const box = document.getElementById(i);
          box.setSelectionRange(box.value.length, box.value.length);
        }, c.control);
      }
    }
    await page.keyboard.press("Control+C");
    assert.equal(await clipboard(page), c.copies === null ? "before" : c.copies);
  });
}

for (const c of CASES.options) {
  test(`options: ${c.name}`, async () => {
    const page = await fresh();
    await showPage(page, c.page);
    const height = await page.evaluate((i) => document.getElementById(i).closest("label").offsetHeight, c.from);
    await page.click(`label[for=${c.from}]`, { position: { x: 6, y: height / 2 } });
    assert.ok(await page.isChecked(`#${c.from}`));
    assert.equal(await focusName(page), c.from);
    await page.keyboard.press(KEYS[c.key]);
    assert.equal(await focusName(page), c.to);
    assert.ok(await page.isChecked(`#${c.to}`), `${c.to} chosen`);
    for (const id of c.shown || []) assert.ok(await page.isVisible(`#${id}`), `${id} shown`);
    for (const id of c.hidden || []) assert.ok(!(await page.isVisible(`#${id}`)), `${id} hidden`);
    for (const [id, value] of Object.entries(c.values || {})) assert.equal(await page.inputValue(`#${id}`), value, id);
    // Out of the group and back: the group's stop is the option now chosen.
    await page.keyboard.press("Shift+Tab");
    assert.notEqual(await focusName(page), c.to);
    await page.keyboard.press("Tab");
    assert.equal(await focusName(page), c.to);
  });
}

// A walk from `from` with `key` until the focus leaves the page or comes back to the tabs: the
// stops on the way, and `atStop` run at each. Engines differ past the page's ends (Chromium
// hands the focus back in, headless Firefox keeps it in its own controls, MiniBrowser has none),
// so the walks stop there.
async function walk(page, key, from, atStop = async () => {}) {
  await page.focus(from);
  const seen = [await focusName(page)];
  for (let i = 0; i < 200; ++i) {
    await page.keyboard.press(key);
    const now = await focusName(page);
    seen.push(now);
    if (now === "tabs" || now === "(browser)") break;
    await atStop(now);
  }
  return seen;
}

for (const c of CASES.walks) {
  test(`Tab walk: ${c.name}`, async () => {
    const page = await fresh();
    await showPage(page, c.page);
    const last = c.walk[c.walk.length - 1];

    // Back from the last stop to the tab: every stop reached by the keyboard shows the focus
    // (a mark that goes when the focus does).
    const marks = new Map();
    const unmarked = [];
    const backward = await walk(page, "Shift+Tab", `#${last}`, async (id) => {
      if (!(await page.evaluate(() => document.activeElement.matches(":focus-visible")))) unmarked.push(id);
      marks.set(id, await drawn(page, id));
    });
    assert.deepEqual(backward.reverse(), c.walk);
    const beforeLast = c.walk[c.walk.length - 2];
    await page.focus(beforeLast === "tabs" ? "#SSTab1 .tab[aria-selected=true]" : `#${beforeLast}`);
    await page.keyboard.press("Tab");
    if (!(await page.evaluate(() => document.activeElement.matches(":focus-visible")))) unmarked.push(last);
    marks.set(last, await drawn(page, last));
    await page.focus(`#SSTab1 .tab[aria-selected=true]`);
    for (const [id, mark] of marks) {
      if (mark.equals(await drawn(page, id))) unmarked.push(id);
    }
    assert.deepEqual(unmarked, []);

    // On from the tab past the last stop: out of the page, or round to the tab where the
    // browser has nothing to take the focus.
    const forward = await walk(page, "Tab", "#SSTab1 .tab[aria-selected=true]");
    assert.deepEqual(forward.slice(0, -1), c.walk);
    assert.ok(["(browser)", "tabs"].includes(forward.at(-1)), `past the last stop: ${forward.at(-1)}`);
  });
}

for (const c of CASES.enter) {
  test(`Enter: ${c.name}`, async () => {
    const page = await fresh();
    await showPage(page, c.page);
    for (const [id, text] of Object.entries(c.texts || {})) await page.fill(`#${id}`, text);
    const before = {};
    for (const id of c.unchanged || []) before[id] = await page.textContent(`#${id}`);
    await page.focus(`#${c.focus}`);
    await page.keyboard.press(KEYS[c.key]);
    for (const [id, text] of Object.entries(c.result || {})) assert.equal(await page.textContent(`#${id}`), text, id);
    for (const [id, text] of Object.entries(before)) assert.equal(await page.textContent(`#${id}`), text, id);
    const shown = await page.isVisible("#dialog");
    if (c.message) {
      assert.ok(shown, "the input-error box is shown");
      const text = await page.textContent("#dialog-text");
      assert.ok(text.startsWith(c.message), text);
      await page.click("#dialog-ok");
    } else {
      assert.ok(!shown, "no message");
    }
  });
}

for (const c of CASES.blank) {
  test(`blank field: ${c.name}`, async () => {
    const page = await fresh();
    await showPage(page, c.page);
    await page.selectOption(`#${c.list}`, { index: c.index });
    assert.equal(await page.inputValue(`#${c.field}`), "");
    assert.equal(await page.getAttribute(`#${c.field}`, "placeholder"), "\u2013");
    assert.equal(await page.getAttribute(`#${c.field}`, "title"), c.tooltip);
  });
}
