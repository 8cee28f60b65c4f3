// Written into index.html after the window. The first frame is the window with its first page,
// written with Form_Load's values; nothing competes with it. Then the page script and the core,
// so that the first page answers soon after; the page script then reads the other pages, the
// data and the other scripts.
(function () {
  var served = /^https?:$/.test(location.protocol);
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

  // The module. Served, it is compiled while it streams, from now on (off the page's thread),
  // and the browser keeps the compiled code for the next visit; a file: address may not fetch,
  // so there it comes as a script that holds it (core.wasm.js).
  var streamed = served && hasWasm && WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch("core.wasm")) : null;
  if (streamed) streamed.catch(function () {});
  function compiled() {
    if (streamed) return streamed;
    return load("core.wasm.js").then(function () {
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
      core = Promise.all([compiled(), load("core.js")]).then(function (done) {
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
    load(KESTRIX_CONFIG.script);
  }
  // Once the first paint is on the screen, so that nothing competes with it; a page opened out
  // of sight gets no frames.
  if (document.visibilityState === "hidden") {
    start();
  } else {
    var types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
    if (types && types.indexOf("paint") >= 0) {
      new PerformanceObserver(function (list, observer) {
        if (list.getEntriesByName("first-contentful-paint").length === 0) return;
        observer.disconnect();
        setTimeout(start, 0);
      }).observe({ type: "paint", buffered: true });
    } else {
      // A browser that does not report paints: right after the first frame.
      requestAnimationFrame(function () { setTimeout(start, 0); });
    }
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") start();
    });
    setTimeout(start, 2000);
  }
})();
