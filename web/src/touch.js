// Touch screens and offline use: the field notes a finger can reach, the tab strip following the
// selected tab, and the service worker that keeps the edition for use without a network. The
// touch layout itself is touch.css; the same query decides here.
"use strict";

(function () {
  const touch = window.matchMedia("screen and (pointer: coarse), screen and (max-width: 767.98px)");
  const $ = (id) => document.getElementById(id);

  // ---------------------------------------------------------------------------------------
  // A tap on a value shows what its tooltip says on the desktop: where the value comes from,
  // or why the field is blank.

  const tip = document.createElement("div");
  tip.id = "tip";
  tip.hidden = true;
  tip.setAttribute("role", "status");
  const tipText = document.createElement("span");
  const tipClose = document.createElement("button");
  tipClose.type = "button";
  tipClose.className = "kx button";
  tipClose.textContent = "\u00d7";
  tipClose.setAttribute("aria-label", "Close the note");
  tip.append(tipText, tipClose);
  (document.querySelector("main") || document.body).appendChild(tip);

  let tipFor = null;
  function hideTip() {
    tip.hidden = true;
    tipFor = null;
  }
  function showTip(field) {
    if (!field.title) return hideTip();
    const name = field.getAttribute("aria-label") || "";
    tipText.textContent = (name ? name + ": " : "") + (field.value || "\u2013") + "\n" + field.title;
    tip.hidden = false;
    tipFor = field;
  }
  tipClose.addEventListener("click", hideTip);
  document.addEventListener("click", (e) => {
    const field = e.target.closest && e.target.closest("input[data-field]");
    if (field && touch.matches) showTip(field);
    else if (!tip.contains(e.target)) hideTip();
  });
  // The note follows its field when another size is chosen.
  document.addEventListener("change", () => tipFor && showTip(tipFor));

  // ---------------------------------------------------------------------------------------
  // The tab strip scrolls to show the selected tab; a new page starts at its top.

  const strip = $("SSTab1");
  function revealTab(tab) {
    if (!touch.matches || !strip) return;
    const s = strip.getBoundingClientRect();
    const t = tab.getBoundingClientRect();
    if (t.left < s.left + 12) strip.scrollLeft -= s.left + 12 - t.left;
    else if (t.right > s.right - 12) strip.scrollLeft += t.right - (s.right - 12);
  }
  document.querySelectorAll("#SSTab1 .tab").forEach((tab) => {
    new MutationObserver(() => {
      if (tab.getAttribute("aria-selected") !== "true") return;
      hideTip();
      revealTab(tab);
      const pages = $("pages");
      if (touch.matches && pages && pages.getBoundingClientRect().top < 0) {
        window.scrollTo(0, window.scrollY + pages.getBoundingClientRect().top - strip.offsetHeight);
      }
    }).observe(tab, { attributes: true, attributeFilter: ["aria-selected"] });
  });

  // After Calculate (or once its input-error box is closed) the results stand on the drawing:
  // its top just under the strip when it is above it or its foot below the screen, so that
  // the results and the boxes they came from are on show together.
  let pressed = null;
  function revealDrawing() {
    const button = pressed;
    if (!button || !touch.matches || !$("dialog").hidden) return;
    pressed = null;
    const figure = button.closest(".page").querySelector("[data-t=fig]");
    if (!figure) return;
    const under = strip ? strip.getBoundingClientRect().bottom : 0;
    const r = figure.getBoundingClientRect();
    if (r.top < under || r.bottom > window.innerHeight) window.scrollTo(0, window.scrollY + r.top - under - 4);
  }
  document.querySelectorAll(".page .button").forEach((button) => {
    button.addEventListener("click", () => {
      pressed = button;
      setTimeout(revealDrawing, 0);
    });
  });
  new MutationObserver(revealDrawing).observe($("dialog"), { attributes: true, attributeFilter: ["hidden"] });

  // ---------------------------------------------------------------------------------------
  // The size finder on a touch screen (its hint is layout.js's): after a find it folds to its words at the foot of the screen, the keyboard put away, and
  // the list (or the drill grid) that took the size comes on show under the tab strip. A tap
  // on the folded words opens it again.

  const finder = $("FrameFindSize");
  const finderResult = $("LabFindResult");
  if (finder) {
    finder.addEventListener("kx-found", (e) => {
      if (!touch.matches) return;
      finder.classList.add("folded");
      finderResult.focus();
      // After the tab strip's own scrolling to the new page's top.
      setTimeout(() => {
        const page = document.querySelector(".page:not([hidden])");
        const found = e.detail.map((id) => $(id))
          .find((el) => el && page && page.contains(el) && el.getClientRects().length > 0);
        if (!found) return;
        const top = found.getBoundingClientRect().top - (strip ? strip.getBoundingClientRect().bottom : 0) - 8;
        window.scrollTo(0, window.scrollY + top);
      }, 0);
    });
    finder.addEventListener("click", (e) => {
      if (!finder.classList.contains("folded") || e.target.closest("button")) return;
      finder.classList.remove("folded");
      $("TextFindSize").focus();
    });
  }

  // ---------------------------------------------------------------------------------------
  // Offline: served over HTTP(S) the service worker keeps every file of this build; from a
  // file: address there is nothing to keep (and no service worker).

  // The manifest too: from a file: address the browser would refuse to fetch it.
  if (/^https?:$/.test(location.protocol)) {
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.appendChild(manifest);
  }
  if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    const register = () => navigator.serviceWorker.register("sw.js").catch(() => {
      // Without it the edition works as long as the server answers.
    });
    if (document.readyState === "complete") register();
    else window.addEventListener("load", register);
  }
})();
