// Paths the tests are given by CTest: --web DIR (the built edition), --native FILE (the native
// helper), --source DIR (the source tree).
import { parseArgs } from "node:util";

export const args = parseArgs({
  options: { web: { type: "string" }, native: { type: "string" }, source: { type: "string" } },
  strict: false,
}).values;
