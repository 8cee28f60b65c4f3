// Written into index.html at the end of the window, so that the first frame has the window's
// own layout: the tab rows justified and placed, a narrow window scaled down. The page script
// (kestrix.js) places the rows again when another tab is chosen.
(function () {
  const $ = (id) => document.getElementById(id);
  const rows = Array.from(document.querySelectorAll("#SSTab1 .tabrow"));
  const ROW_HEIGHT = KESTRIX_CONFIG.tabRows.rowHeight;
  const PER_ROW = KESTRIX_CONFIG.tabRows.tabsPerRow;

  // Tabs in rows (window.json's tabRows); the row with the selected tab stands next to the page.
  function placeRows(current) {
    const active = Math.floor(current / PER_ROW);
    let slot = 0;
    rows.forEach((row, r) => {
      if (r !== active) row.style.top = slot++ * ROW_HEIGHT + "px";
    });
    rows[active].style.top = slot * ROW_HEIGHT + "px";
    rows.forEach((row, r) => row.classList.toggle("active", r === active));
  }

  // Justified rows: each tab's share of the row follows its caption's width, as on the desktop.
  function justifyRows() {
    for (const row of rows) {
      const own = Array.from(row.querySelectorAll(".tab"));
      own.forEach((tab) => (tab.style.flex = "none"));
      const widths = own.map((tab) => tab.getBoundingClientRect().width);
      own.forEach((tab, i) => (tab.style.flex = `${widths[i]} 1 0px`));
    }
  }

  // Narrow windows: the whole window scales down, and a line says a wide window works best.
  const windowEl = $("FormMainTolvane_Kestrix");
  const narrow = $("narrow");
  function fit() {
    const margin = 16;
    const w = windowEl.offsetWidth + margin;
    const tooNarrow = window.innerWidth < w;
    // The line at the bottom takes its own room.
    const h = windowEl.offsetHeight + margin + (tooNarrow ? 18 : 0);
    const scale = Math.min(1, window.innerWidth / w, window.innerHeight / h);
    windowEl.style.transform = scale < 1 ? `scale(${scale})` : "";
    document.body.classList.toggle("scaled", scale < 1);
    narrow.hidden = !tooNarrow;
  }
  window.addEventListener("resize", fit);

  // The finder's hint without the Escape key a touch screen lacks, from the first frame on.
  const finderHint = document.getElementById("LabFindResult");
  if (finderHint && finderHint.dataset.touchText && window.matchMedia("(pointer: coarse)").matches) {
    finderHint.textContent = finderHint.dataset.touchText;
  }

  justifyRows();
  placeRows(0);
  fit();
  if (document.fonts && document.fonts.ready) document.fonts.ready.then(justifyRows);
  window.kestrixLayout = { placeRows };
})();
