// The labels laid on a page's drawings, measured against the drawing itself: each label's lines
// of text as the engine sets them, against every line the drawing draws (outlines, dimension and
// extension lines, arrowheads, hatching, the page's own rules across it), against the drawing's
// letters and the other labels, and against the drawing's edges and the place the label has on
// the desktop window, scaled. Run in the page (page.evaluate); answers a list of faults, each a
// sentence naming the label.
export function drawingLabelFaults() {
  const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
  const page = document.querySelector(".page:not([hidden])");
  const px = (v) => parseFloat(v) || 0;
  // Where an element stands on the desktop window, from its own style (the desktop's geometry).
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
  const faults = [];
  const ink = document.createElement("canvas").getContext("2d");
  // The desktop window sets some labels beside its drawing; the touch layout keeps them on it.
  const touch = matchMedia("screen and (pointer: coarse), screen and (max-width: 767.98px)").matches;
  // A line's points closer than this to a label's text count as crossing it; the text's box is
  // its lines' boxes as the engine sets them, the top trimmed to where capitals start.
  const TOUCH = 0.5;
  for (const fig of page.querySelectorAll("svg.picture")) {
    if (!shown(fig)) continue;
    const f = fig.getBoundingClientRect();
    const fd = desk(fig);
    const scale = f.width / fd.w;
    const within = (d) => d.x + d.w / 2 >= fd.x && d.x + d.w / 2 <= fd.x + fd.w
      && d.y + d.h / 2 >= fd.y && d.y + d.h / 2 <= fd.y + fd.h;
    const labels = Array.from(page.querySelectorAll(".label[data-t=ov]")).filter((l) => shown(l) && l.textContent.trim() && within(desk(l)))
      .map((l) => {
        const rects = [];
        const walker = document.createTreeWalker(l, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const range = document.createRange();
          range.selectNodeContents(node);
          for (const r of range.getClientRects()) {
            if (r.width < 0.5) continue;
            const trim = 0.12 * r.height;
            rects.push({ left: r.left, right: r.right, top: r.top + trim, bottom: r.bottom });
          }
        }
        return { id: l.id, text: l.textContent.trim(), rects, d: deskBox(l, page) };
      });
    // Every stroke the drawing draws, as points a pixel apart on the screen, and the page's rules
    // standing on the drawing.
    const points = [];
    const strokes = [...fig.querySelectorAll("line, path, polyline, polygon, rect, circle, ellipse"),
                     ...Array.from(page.querySelectorAll("svg.line line")).filter((l) => shown(l.ownerSVGElement)
                       && within(desk(l.ownerSVGElement)))];
    for (const el of strokes) {
      const style = getComputedStyle(el);
      const dark = (c) => {
        const m = c.match(/[\d.]+/g);
        return c !== "none" && m && !(m.length > 3 && +m[3] === 0) && (0.3 * m[0] + 0.59 * m[1] + 0.11 * m[2]) < 160;
      };
      const stroked = style.stroke !== "none" && px(style.strokeWidth) > 0 && dark(style.stroke);
      if (!stroked && !dark(style.fill)) continue;  // a light area (a section's fill) is no line
      const m = el.getScreenCTM();
      const length = el.getTotalLength();
      const steps = Math.max(1, Math.ceil(length * Math.hypot(m.a, m.b)));
      for (let i = 0; i <= steps; ++i) {
        const p = el.getPointAtLength((length * i) / steps);
        points.push([m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f, el]);
      }
    }
    const meets = (a, b) => a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;
    // A letter's box is its ink: the font's box less the room its letters leave unused above
    // and below ("80°" has no descender); a turned text keeps its whole box.
    const unused = (el) => {
      const style = getComputedStyle(el);
      ink.font = `${style.fontWeight} 100px ${style.fontFamily}`;
      const glyphs = ink.measureText(el.textContent);
      const size = px(style.fontSize) / 100;
      return [Math.max(0, (glyphs.fontBoundingBoxAscent - glyphs.actualBoundingBoxAscent) * size) || 0.12 * el.getBBox().height,
              Math.max(0, (glyphs.fontBoundingBoxDescent - glyphs.actualBoundingBoxDescent) * size) || 0];
    };
    const letters = Array.from(fig.querySelectorAll("text"), (t) => {
      const r = t.getBoundingClientRect();
      const m = t.getScreenCTM();
      const [above, below] = m.b || m.c ? [0, 0] : unused(t).map((v) => v * m.d);
      return { text: t.textContent, r: { left: r.left, right: r.right, top: r.top + above, bottom: r.bottom - below } };
    });
    // The drawing's own letters: none over another, each on its place (its box where the
    // drawing sets it, at the size it has here).
    letters.forEach((t, i) => {
      const el = fig.querySelectorAll("text")[i];
      const name = `${page.id}: the drawing's "${t.text}"`;
      for (const o of letters.slice(i + 1)) if (meets(t.r, o.r)) faults.push(`${name} over the drawing's "${o.text}"`);
      const b = el.getBBox();
      const m = fig.getScreenCTM();
      const own = { left: m.a * b.x + m.e, top: m.d * b.y + m.f, right: m.a * (b.x + b.width) + m.e, bottom: m.d * (b.y + b.height) + m.f };
      if (!(t.r.left < own.right && own.left < t.r.right && t.r.top < own.bottom && own.top < t.r.bottom)) {
        faults.push(`${name} moved off its own place`);
      }
      // Nor crossed by a line of the drawing or of the page: their ink measured in their own
      // frame, which a turned text (along a slope) turns with it.
      const inverse = el.getScreenCTM().inverse();
      const k = Math.hypot(inverse.a, inverse.b);  // screen pixels to the text's units
      const [above, below] = unused(el);
      const box = { left: b.x + TOUCH * k, right: b.x + b.width - TOUCH * k, top: b.y + above + TOUCH * k,
                    bottom: b.y + b.height - below - TOUCH * k };
      const hit = points.find(([x, y]) => {
        const u = inverse.a * x + inverse.c * y + inverse.e;
        const v = inverse.b * x + inverse.d * y + inverse.f;
        return u > box.left && u < box.right && v > box.top && v < box.bottom;
      });
      if (hit) faults.push(`${name} crossed by a ${hit[2].tagName} of the drawing at ${hit[0].toFixed(0)},${hit[1].toFixed(0)}`);
    });
    labels.forEach((l, i) => {
      const name = `${page.id}: "${l.text}" (${l.id})`;
      for (const r of touch ? l.rects : []) {
        if (r.left < f.left - 1 || r.right > f.right + 1 || r.top < f.top - 1 || r.bottom > f.bottom + 1) {
          faults.push(`${name} runs outside the drawing`);
          break;
        }
      }
      const hit = points.find(([x, y]) => l.rects.some((r) => x > r.left + TOUCH && x < r.right - TOUCH
                                                                  && y > r.top + TOUCH && y < r.bottom - TOUCH));
      if (hit) faults.push(`${name} crossed by a ${hit[2].tagName} of the drawing at ${hit[0].toFixed(0)},${hit[1].toFixed(0)}`);
      for (const t of letters) {
        if (l.rects.some((r) => meets(r, t.r))) faults.push(`${name} over the drawing's "${t.text}"`);
      }
      for (const o of labels.slice(i + 1)) {
        if (l.rects.some((r) => o.rects.some((q) => meets(r, q)))) faults.push(`${name} over "${o.text}" (${o.id})`);
      }
      // Its own place: where the desktop window has it, scaled with the drawing. A label wider
      // there than its words is kept to them only on the side it is aligned to.
      const own = { left: f.left + (l.d.x - fd.x) * scale, top: f.top + (l.d.y - fd.y) * scale };
      own.right = own.left + Math.max(l.d.w, 1) * scale;
      own.bottom = own.top + Math.max(l.d.h, 1) * scale;
      const reach = 2;
      if (!l.rects.some((r) => r.left < own.right + reach && own.left - reach < r.right
                              && r.top < own.bottom + reach && own.top - reach < r.bottom)) {
        faults.push(`${name} moved off its own place`);
      }
    });
  }
  return faults;
}
