// Written into index.html after the window. The first frame is the window with its first page,
// written with Form_Load's values; nothing competes with it. Then the page script and the core,
// so that the first page answers soon after; the page script then reads the other pages, the
// data and the other scripts.
(function () {
  var hasWasm = typeof WebAssembly === "object";

  function load(src) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement("script");
      script.src = src;
      script.async = false;
      script.onload = resolve;
      script.onerror = function () { reject(new Error(src + " could not be loaded")); };
      document.head.appendChild(script);
    });
  }

  // The module: compiled while it streams when served (early.js), else from its script.
  var streamed = window.kestrixStreamed;
  function compiled() {
    if (streamed) return streamed;
    return load(KESTRIX_EARLY.moduleScript).then(function () {
      var text = window.KESTRIX_WASM; // one character a byte
      delete window.KESTRIX_WASM;
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      return WebAssembly.compile(bytes);
    });
  }

  var core = null;
  // The core with its module, for the page script (kestrix.js), which asks once.
  window.kestrixCore = function () {
    if (!core) {
      core = Promise.all([compiled(), load(KESTRIX_EARLY.core)]).then(function (done) {
        return KestrixCore({
          instantiateWasm: function (imports, receive) {
            WebAssembly.instantiate(done[0], imports).then(function (instance) {
              receive(instance, done[0]);
            });
            return {};
          },
        });
      });
    }
    return core;
  };

  // Scripts run in the order they are asked for.
  window.kestrixLoad = load;

  var started = false;
  function start() {
    if (started) return;
    started = true;
    if (hasWasm) window.kestrixCore();
    load(KESTRIX_EARLY.script);
  }
  // Once the first frame is made (the task after its animation frame), so that nothing
  // competes with it; a page opened out of sight gets no frames. Waiting for the paint's own
  // report would wait for the screen, which a busy machine may show much later.
  if (document.visibilityState === "hidden") {
    start();
  } else {
    requestAnimationFrame(function () { setTimeout(start, 0); });
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") start();
    });
    setTimeout(start, 2000);
  }
})();
