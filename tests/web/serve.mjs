// A small static server on 127.0.0.1 for the edition's folder, as any web server would serve it:
// for the tests and the benchmark of the edition served over HTTP.
import { createServer } from "node:http";
import { readFileSync, statSync } from "node:fs";
import path from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
};

// Serves the folder; `replace` may stand in for a file's text (a later build's sw.js);
// `requested` lists the names asked for, in order.
export function serve(root) {
  const replace = new Map();
  const requested = [];
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://localhost").pathname).replace(/^\/+/, "") || "index.html";
    requested.push(name);
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || (!replace.has(name) && !statSync(file, { throwIfNoEntry: false })?.isFile())) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(name)] || "application/octet-stream", "Cache-Control": "no-cache" });
    res.end(replace.has(name) ? replace.get(name) : readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    replace,
    requested,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}
