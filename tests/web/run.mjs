// Paths the tests are given by CTest: --web DIR (the built edition), --native FILE (the native
// helper), --source DIR (the source tree); --engine chromium|firefox|webkit (Chromium if left
// out) is the browser the test file drives.
import { parseArgs } from "node:util";

export const args = parseArgs({
  options: { web: { type: "string" }, native: { type: "string" }, source: { type: "string" },
             engine: { type: "string" } },
  strict: false,
}).values;
