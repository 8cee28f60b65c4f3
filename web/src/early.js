// Written into index.html's head: what the first page needs after its first frame is fetched
// while the page is parsed, off the page's thread, and run only once the frame is shown
// (start.js). Served, the module is compiled while it streams, and the browser keeps the
// compiled code for the next visit; a file: address may not fetch it, so there it comes as a
// script that holds it (core.wasm.js).
(function () {
  var served = /^https?:$/.test(location.protocol);
  var scripts = [KESTRIX_EARLY.script, KESTRIX_EARLY.core];
  if (served && typeof WebAssembly === "object" && WebAssembly.compileStreaming) {
    window.kestrixStreamed = WebAssembly.compileStreaming(fetch(KESTRIX_EARLY.module));
    window.kestrixStreamed.catch(function () {});
  } else {
    scripts.push(KESTRIX_EARLY.moduleScript);
  }
  scripts.forEach(function (src) {
    var link = document.createElement("link");
    link.rel = "preload";
    link.as = "script";
    link.href = src;
    document.head.appendChild(link);
  });
})();
