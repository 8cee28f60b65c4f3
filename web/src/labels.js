// The labels laid on a drawing in the touch layout. Scaled down to a phone's width a drawing's
// labels grow against it (never below 12 px), so at the places the desktop window gives them
// they would cross the drawing's lines and each other. Each label is set, as the engine measures
// it, at the free place nearest its own (where the desktop has it, scaled): touching that place,
// inside the drawing, clear of every line the drawing draws, of its letters and of the labels
// set before it. The drawing's geometry is read from the drawing itself.
"use strict";

(function () {
  const touch = window.matchMedia("screen and (pointer: coarse), screen and (max-width: 767.98px)");
  const shown = (el) => el.getClientRects().length > 0;
  const px = (v) => parseFloat(v) || 0;
  const desk = (el) => ({ x: px(el.style.left), y: px(el.style.top), w: px(el.style.width), h: px(el.style.height) });
  // Where an element stands on the desktop window (its own style); a label sized to its text
  // there is as wide as its words at the desktop's size and one line high.
  function deskBox(el, page) {
    const d = { x: px(el.style.left), y: px(el.style.top), w: px(el.style.width), h: px(el.style.height) };
    if (d.w && d.h) return d;
    const size = px(el.style.fontSize) || px(page.style.fontSize) || 11;
    const span = document.createElement("span");
    span.style.cssText = `position:absolute;visibility:hidden;white-space:nowrap;font-size:${size}px;`
      + `font-weight:${el.style.fontWeight || "normal"}`;
    span.textContent = el.textContent.trim();
    page.appendChild(span);
    d.w = span.getBoundingClientRect().width;
    span.remove();
    d.h = size * 1.15;
    return d;
  }

  const CELL = 8;      // px: the buckets the drawing's points are kept in
  const REACH = 2;     // px: how near its own place a label must stay at least
  const GAP = 4;      // px: the least room between two labels on one line
  const TRIM = 0.12;   // the part of a line box's top above the capitals
  const ROOM = 1.5;    // lines of text a label may stand below the drawing's lower edge

  // Every stroke of a drawing (outlines, dimension and extension lines, hatching; arrowheads and
  // other dark shapes by their outline) as points about a pixel apart, relative to the drawing.
  // Kept per drawing as shares of its width: everything on it scales with it.
  const sampled = new WeakMap();
  function strokes(fig, page, f, within) {
    // (The page's rules across it are shown or hidden with the options.)
    const rules = Array.from(page.querySelectorAll("svg.line[data-t=ov]"), (l) => (shown(l) && within(l) ? l.id : "")).join(" ");
    if (!sampled.has(fig) || sampled.get(fig).rules !== rules) {
      sampled.set(fig, { rules, points: sample(fig, page, f, within).map(([x, y]) => [x / f.width, y / f.width]) });
    }
    const grid = new Map();
    for (const [u, v] of sampled.get(fig).points) {
      const x = u * f.width;
      const y = v * f.width;
      const key = `${Math.floor(x / CELL)},${Math.floor(y / CELL)}`;
      if (!grid.has(key)) grid.set(key, []);
      grid.get(key).push([x, y]);
    }
    return grid;
  }

  function sample(fig, page, f, within) {
    const points = [];
    const dark = (c) => {
      const m = c.match(/[\d.]+/g);
      return c !== "none" && m && !(m.length > 3 && +m[3] === 0) && 0.3 * m[0] + 0.59 * m[1] + 0.11 * m[2] < 160;
    };
    const rules = Array.from(page.querySelectorAll("svg.line[data-t=ov] line"))
      .filter((l) => shown(l.ownerSVGElement) && within(l.ownerSVGElement));
    for (const el of [...fig.querySelectorAll("line, path, polyline, polygon, rect, circle, ellipse"), ...rules]) {
      const style = getComputedStyle(el);
      if (!(style.stroke !== "none" && px(style.strokeWidth) > 0 && dark(style.stroke)) && !dark(style.fill)) continue;
      const m = el.getScreenCTM();
      const length = el.getTotalLength();
      const steps = Math.max(1, Math.ceil(length * Math.hypot(m.a, m.b)));
      for (let i = 0; i <= steps; ++i) {
        const p = el.getPointAtLength((length * i) / steps);
        points.push([m.a * p.x + m.c * p.y + m.e - f.left, m.b * p.x + m.d * p.y + m.f - f.top]);
      }
    }
    return points;
  }

  function crossed(grid, r) {
    for (let i = Math.floor(r.left / CELL); i <= Math.floor(r.right / CELL); ++i) {
      for (let j = Math.floor(r.top / CELL); j <= Math.floor(r.bottom / CELL); ++j) {
        for (const [x, y] of grid.get(`${i},${j}`) || []) {
          if (x > r.left && x < r.right && y > r.top && y < r.bottom) return true;
        }
      }
    }
    return false;
  }

  const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

  // A label's lines of text as the engine sets them, relative to the drawing.
  function lines(label, f) {
    const out = [];
    const walker = document.createTreeWalker(label, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const r of range.getClientRects()) {
        if (r.width >= 0.5) out.push({ left: r.left - f.left, right: r.right - f.left, top: r.top - f.top, bottom: r.bottom - f.top });
      }
    }
    return out;
  }

  function place(page) {
    for (const fig of page.querySelectorAll("svg.picture[data-t=fig]")) {
      const labels = Array.from(page.querySelectorAll(".label[data-t=ov]"));
      fig.style.removeProperty("--ab");
      narrow(fig, touch.matches);
      if (!touch.matches || !shown(fig)) {
        for (const l of labels) l.removeAttribute("data-at");
        for (const t of fig.querySelectorAll("text")) t.style.removeProperty("translate");
        continue;
      }
      const fd = desk(fig);
      const within = (el) => {
        const d = desk(el);
        return d.x + d.w / 2 >= fd.x && d.x + d.w / 2 <= fd.x + fd.w && d.y + d.h / 2 >= fd.y && d.y + d.h / 2 <= fd.y + fd.h;
      };
      const mine = labels.filter((l) => within(l) && shown(l) && l.textContent.trim());
      // Back where CSS alone sets them before any is placed.
      for (const l of mine) {
        l.removeAttribute("data-at");
        l.style.removeProperty("--aw");
      }
      const f = fig.getBoundingClientRect();
      const scale = f.width / fd.w;
      const grid = strokes(fig, page, f, within);
      const taken = letters(fig, f, grid);
      // Top to bottom, then left to right, as they are read; a label left without a free place
      // goes first in the next round, before those that took its room (a few rounds at most).
      mine.sort((a, b) => desk(a).y - desk(b).y || desk(a).x - desk(b).x);
      let order = mine;
      let best = null;
      for (let round = 0; round < 4; ++round) {
        const failed = settleAll(order, fd, scale, f, grid, taken);
        if (!best || failed.length < best.failed) best = { order, failed: failed.length };
        if (!failed.length) break;
        order = [...failed, ...order.filter((l) => !failed.includes(l))];
      }
      if (best.order !== order) settleAll(best.order, fd, scale, f, grid, taken);
      // Labels set below the drawing's lower edge lengthen its white ground to hold them.
      const spans = mine.flatMap((l) => lines(l, f));
      fig.style.setProperty("--ab", `${Math.ceil(Math.max(0, ...spans.map((r) => r.bottom - f.height)))}px`);
    }
  }

  // A letter with no room at its place once enlarged has a second place in the drawing
  // (`data-narrow`: x, y and anchor), taken on touch screens; the desktop's is kept beside it.
  function narrow(fig, on) {
    for (const t of fig.querySelectorAll("text[data-narrow]")) {
      if (!t.dataset.wide) t.dataset.wide = ["x", "y", "text-anchor"].map((a) => t.getAttribute(a)).join(" ");
      const place = (on ? t.dataset.narrow : t.dataset.wide).split(" ");
      ["x", "y", "text-anchor"].forEach((a, i) => t.setAttribute(a, place[i]));
    }
  }

  // The room a text's letters leave unused in its font's box, above and below, in screen pixels
  // (`k` of them to the text's units).
  const measure = document.createElement("canvas").getContext("2d");
  function unused(t, k) {
    const style = getComputedStyle(t);
    measure.font = `${style.fontWeight} 100px ${style.fontFamily}`;
    const m = measure.measureText(t.textContent);
    const size = (px(style.fontSize) * k) / 100;
    const above = (m.fontBoundingBoxAscent - m.actualBoundingBoxAscent) * size;
    const below = (m.fontBoundingBoxDescent - m.actualBoundingBoxDescent) * size;
    return [above > 0 ? above : TRIM * t.getBoundingClientRect().height, below > 0 ? below : 0];
  }

  // The drawing's own letters, enlarged to 12 px at least, each moved by the least that clears
  // the drawing's lines and the letters before it, staying on the place it has (its box at the
  // enlarged size, which grows from where the drawing sets it). Answers their boxes.
  function letters(fig, f, grid) {
    const texts = Array.from(fig.querySelectorAll("text"));
    for (const t of texts) t.style.removeProperty("translate");
    const taken = [];
    for (const t of texts) {
      const r = t.getBoundingClientRect();
      const box = { left: r.left - f.left, right: r.right - f.left, top: r.top - f.top, bottom: r.bottom - f.top };
      const w = box.right - box.left;
      const h = box.bottom - box.top;
      // Their ink: the font's box less the room its letters leave unused ("80°" has no
      // descender), so a stack of lines fits where its ink does.
      const [above, below] = unused(t, r.height / t.getBBox().height);
      // Clear of lines and letters; else (no such place) clear of the other letters at least.
      let best = null;
      for (const lines of [true, false]) {
        for (let dx = -Math.floor(w - 2); dx <= w - 2; ++dx) {
          for (let dy = -Math.floor(h - 2); dy <= h - 2; ++dy) {
            const d = Math.hypot(dx, dy * 1.5);
            if (best && d >= best[2]) continue;
            const q = { left: box.left + dx, right: box.right + dx, top: box.top + dy, bottom: box.bottom + dy };
            const ink = { left: q.left + 0.5, right: q.right - 0.5, top: q.top + above + 0.5, bottom: q.bottom - below - 0.5 };
            if (ink.left < 0 || ink.top < 0 || ink.right > f.width || ink.bottom > f.height) continue;
            if (lines && crossed(grid, ink)) continue;
            if (taken.some((o) => meets(ink, { left: o.left - 2, right: o.right + 2, top: o.top - 1, bottom: o.bottom + 1 }))) continue;
            best = [dx, dy, d];
          }
        }
        if (best) break;
      }
      const [dx, dy] = best || [0, 0];
      if (dx || dy) {
        const m = t.getScreenCTM();
        const k = Math.hypot(m.a, m.b);
        t.style.setProperty("translate", `${(dx / k).toFixed(2)}px ${(dy / k).toFixed(2)}px`);
      }
      taken.push({ left: box.left + dx, right: box.right + dx, top: box.top + above + dy, bottom: box.bottom - below + dy });
    }
    return taken;
  }

  function settleAll(order, fd, scale, f, grid, letters) {
    const taken = [...letters];
    const failed = [];
    for (const l of order) {
      const d = deskBox(l, l.closest(".page"));
      const own = { left: (d.x - fd.x) * scale, top: (d.y - fd.y) * scale };
      own.right = own.left + Math.max(d.w, 1) * scale;
      own.bottom = own.top + Math.max(d.h, 1) * scale;
      l.setAttribute("data-at", "");
      l.style.setProperty("--ax", "0px");
      l.style.setProperty("--ay", "0px");
      const rects = settle(l, own, f, grid, taken);
      if (rects) taken.push(...rects);
      else failed.push(l);
    }
    return failed;
  }

  // The nearest free place for a label on one line, else on two or more lines (at its words'
  // widths); a label with no free place is left at its nearest place with the fewest crossings.
  function settle(l, own, f, grid, taken) {
    const align = l.classList.contains("hr") ? "end" : l.classList.contains("hc") ? "centre" : "start";
    const words = l.textContent.trim().split(/\s+/);
    const widths = [null];
    for (let n = 2; n <= Math.min(3, words.length); ++n) widths.push(n);
    let fallback = null;
    for (const n of widths) {
      wrap(l, n && wrapWidth(l, words, n));
      const r0 = l.getBoundingClientRect();
      const base = lines(l, f);
      if (!base.length) return null;
      const box = {
        left: Math.min(...base.map((r) => r.left)), right: Math.max(...base.map((r) => r.right)),
        top: Math.min(...base.map((r) => r.top)), bottom: Math.max(...base.map((r) => r.bottom)),
      };
      const w = box.right - box.left;
      const h = box.bottom - box.top;
      // Where it stands with no shift, and the shift that puts it at its own place's anchor.
      const ax = align === "end" ? own.right - w : align === "centre" ? (own.left + own.right - w) / 2 : own.left;
      const ay = (own.top + own.bottom - h) / 2;
      const candidates = [];
      for (let x = Math.floor(own.left - w - REACH + 1); x <= own.right + REACH - 1; ++x) {
        for (let y = Math.floor(own.top - h - REACH + 1); y <= own.bottom + REACH - 1; ++y) {
          if (x < 0 || y < 0 || x + w > f.width || y + h > f.height + ROOM * h) continue;
          candidates.push([x, y, Math.hypot(x - ax, (y - ay) * 1.5)]);
        }
      }
      candidates.sort((a, b) => a[2] - b[2]);
      // The label's own box too stays inside the drawing (wrapped, it may be wider than its lines).
      const edges = [r0.left - f.left, r0.right - f.left];
      for (const [x, y] of candidates) {
        const dx = x - box.left;
        const dy = y - box.top;
        if (edges[0] + dx < 0 || edges[1] + dx > f.width) continue;
        const rects = base.map((r) => ({ left: r.left + dx, right: r.right + dx, top: r.top + dy, bottom: r.bottom + dy }));
        const ink = rects.map((r) => ({ left: r.left + 0.5, right: r.right - 0.5, top: r.top + TRIM * (r.bottom - r.top) + 0.5, bottom: r.bottom - 0.5 }));
        if (ink.some((r) => crossed(grid, r))) continue;
        if (rects.some((r) => taken.some((t) => meets(r, { left: t.left - GAP, right: t.right + GAP, top: t.top, bottom: t.bottom })))) continue;
        move(l, f, r0, dx, dy);
        return rects;
      }
      const inside = candidates.find(([x]) => edges[0] + x - box.left >= 0 && edges[1] + x - box.left <= f.width);
      if (!fallback && inside) fallback = [n, inside[0] - box.left, inside[1] - box.top];
    }
    if (fallback) {
      const [n, dx, dy] = fallback;
      wrap(l, n && wrapWidth(l, words, n));
      move(l, f, l.getBoundingClientRect(), dx, dy);
    }
    return null;
  }

  function wrap(l, width) {
    l.setAttribute("data-at", width ? "wrap" : "");
    if (width) l.style.setProperty("--aw", `${Math.ceil(width)}px`);
    else l.style.removeProperty("--aw");
  }

  // The width at which a label's words fall into n lines about equally long.
  function wrapWidth(l, words, n) {
    const span = document.createElement("span");
    span.style.cssText = "position:absolute;visibility:hidden;white-space:nowrap;font:inherit";
    l.appendChild(span);
    const width = (t) => {
      span.textContent = t;
      return span.getBoundingClientRect().width;
    };
    const whole = width(words.join(" "));
    let widest = Math.max(...words.map(width));
    // The narrowest width from an even share of the whole up that gives no more than n lines.
    let limit = Math.max(widest, whole / n);
    for (;;) {
      let count = 1;
      let line = "";
      for (const word of words) {
        const next = line ? `${line} ${word}` : word;
        if (line && width(next) > limit + 0.5) {
          ++count;
          line = word;
        } else line = next;
      }
      if (count <= n) break;
      limit += 4;
    }
    span.remove();
    return limit + 1;
  }

  // Shifts a label by dx, dy from where it stands (r0), as fractions of the drawing's width, so
  // it keeps its place on the drawing while the width changes a little.
  function move(l, f, r0, dx, dy) {
    const x = r0.left - f.left + dx;
    const y = r0.top - f.top + dy;
    l.style.setProperty("--ax", `${((100 * x) / f.width).toFixed(3)}%`);
    l.style.setProperty("--ay", `${((100 * y) / f.width).toFixed(3)}%`);
  }

  let pending = 0;
  const watch = new MutationObserver(schedule);
  function schedule() {
    cancelAnimationFrame(pending);
    pending = requestAnimationFrame(() => {
      const page = document.querySelector(".page:not([hidden])");
      if (page) place(page);
      watch.takeRecords();  // its own measuring
    });
  }
  // Whenever a page is shown, the width changes, fonts arrive or a label's text changes (a
  // result, a size chosen).
  watch.observe(document.getElementById("pages") || document.body,
    { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ["hidden"] });
  window.addEventListener("resize", schedule);
  touch.addEventListener("change", schedule);
  if (document.fonts) document.fonts.ready.then(schedule);
  // The page on show at once, while index.html is read: the first frame has its labels in place
  // and does no more work than it must.
  const first = document.querySelector(".page:not([hidden])");
  if (first) place(first);
  watch.takeRecords();
})();
