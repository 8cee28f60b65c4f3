// Calculator cases for the comparison of the WebAssembly module with the native core: a table
// of the calculators' edge cases and a few thousand random ones from a fixed seed.

const TRIANGLE = ["OptRA_ab", "OptRA_ac", "OptRA_bc", "OptRA_Sa_A", "OptRA_Sa_B", "OptRA_Sb_A",
                  "OptRA_Sb_B", "OptRA_Sc_A", "OptRA_Sc_B"];
const RATIOS = ["OptSine", "OptCosine", "OptTangent"];
const TRIANGLE_BOXES = ["TextRAside_a", "TextRAside_b", "TextRAside_c", "TextRA_angA", "TextRA_angB"];

function triangle(option, a, b, c, A, B) {
  return { button: "CommandRightAng", option,
           boxes: { TextRAside_a: a, TextRAside_b: b, TextRAside_c: c, TextRA_angA: A, TextRA_angB: B } };
}
function trig(option, side, base, hyp) {
  return { button: "CommandTriFun", option,
           boxes: { TextTrifun_side: side, TextTriFun_base: base, TextTrifun_Hyp: hyp } };
}
function inToMm(x) {
  return { button: "CommandDecEqu_in", option: "", boxes: { TextDecEqu_input_in: x } };
}
function mmToIn(x) {
  return { button: "CommandDecEqu_mm", option: "", boxes: { TextDecEqu_input_mm: x } };
}

// Edge cases of the number reader and writer, every mode and every message.
export function tableCases() {
  const cases = [
    triangle("OptRA_ab", "2.0", "3.0", "3.6056", "33.69", "56.31"),
    triangle("OptRA_ab", "0", "3", "", "", ""),
    triangle("OptRA_ab", "3", "-1", "", "", ""),
    triangle("OptRA_ab", "1e200", "1e200", "", "", ""),
    triangle("OptRA_ab", "1E400", "1", "", "", ""),
    triangle("OptRA_ac", "3", "", "5", "", ""),
    triangle("OptRA_ac", "5", "", "5", "", ""),
    triangle("OptRA_ac", "-1", "", "5", "", ""),
    triangle("OptRA_bc", "", "4", "5", "", ""),
    triangle("OptRA_bc", "", "6", "5", "", ""),
    triangle("OptRA_bc", "", "0", "5", "", ""),
    triangle("OptRA_bc", "", "4.99999999", "5", "", ""),
    triangle("OptRA_Sa_A", "2", "", "", "33.69", ""),
    triangle("OptRA_Sa_A", "2", "", "", "90", ""),
    triangle("OptRA_Sa_A", "2", "", "", "0", ""),
    triangle("OptRA_Sa_A", "0", "", "", "30", ""),
    triangle("OptRA_Sa_A", "7.5", "", "", "12.345", ""),
    triangle("OptRA_Sa_B", "2", "", "", "", "56.31"),
    triangle("OptRA_Sa_B", "2", "", "", "", "95"),
    triangle("OptRA_Sa_B", "2", "", "", "", "-5"),
    triangle("OptRA_Sb_A", "", "3", "", "33.69", ""),
    triangle("OptRA_Sb_A", "", "-3", "", "33.69", ""),
    triangle("OptRA_Sb_B", "", "3", "", "", "56.31"),
    triangle("OptRA_Sb_B", "", "3", "", "", "89.999"),
    triangle("OptRA_Sc_A", "", "", "5", "36.87", ""),
    triangle("OptRA_Sc_A", "", "", "0", "36.87", ""),
    triangle("OptRA_Sc_A", "", "", "5", "abc", ""),
    triangle("OptRA_Sc_B", "", "", "5", "", "53.13"),
    triangle("OptRA_Sc_B", "", "", "5", "", "90"),
    triangle("OptRA_Sc_B", "", "", "5", "", "0.001"),
    trig("OptSine", "0", "0", "0"),
    trig("OptSine", "3", "", "5"),
    trig("OptSine", "1", "", "2"),
    trig("OptSine", "1", "", "3"),
    trig("OptSine", "5", "", "5"),
    trig("OptSine", "-1", "", "5"),
    trig("OptSine", "3", "", "-5"),
    trig("OptSine", "letters", "", "5"),
    trig("OptCosine", "", "1", "2"),
    trig("OptCosine", "", "4", "5"),
    trig("OptCosine", "", "5", "4"),
    trig("OptCosine", "", "0", "4"),
    trig("OptTangent", "1", "1", ""),
    trig("OptTangent", "2", "3", "0"),
    trig("OptTangent", "0", "4", ""),
    trig("OptTangent", "4", "0", "text"),
    trig("OptTangent", "1e-200", "1e200", ""),
    inToMm("1"), inToMm("0.5"), inToMm("12"), inToMm("0.001"), inToMm("0"), inToMm("-2"),
    inToMm(""), inToMm("abc"), inToMm("  12.5  "), inToMm("1 2"), inToMm("12,5"), inToMm("+4"),
    inToMm(".5"), inToMm("5."), inToMm("1e3"), inToMm("2D2"), inToMm("3.5mm"), inToMm("&H1A"),
    inToMm("&o17"), inToMm("1e400"), inToMm("8e306"), inToMm("1e-300"), inToMm("\t7\n"),
    mmToIn("25.4"), mmToIn("1"), mmToIn("1000"), mmToIn("10000"), mmToIn("0"), mmToIn("x"),
    mmToIn("0.00001"), mmToIn("123456789012345678"), mmToIn("&HFFFFFFFFFFFFFFFFF"),
  ];
  return cases;
}

// A small fast generator with a fixed seed (mulberry32), so a failure repeats.
function generator(seed) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n) => Math.floor(next() * n);
  const pick = (list) => list[int(list.length)];
  return { next, int, pick };
}

// Box texts as users type them: decimals with a few places, angles below 90, and now and then
// zero, negative, odd or huge ones.
function text(rng, kind) {
  const roll = rng.next();
  if (roll < 0.04) return rng.pick(["", "0", "-1", "abc", "1e400", "&H10", "2D1", " 3 ", "1,5"]);
  const places = rng.int(6);
  let value;
  if (kind === "angle") value = rng.next() * (roll < 0.08 ? 120 : 90);
  // Sides from 0.001 to 1E+13: past 1E+10 a rounded side shows all of its 15 digits.
  else value = Math.pow(10, rng.next() * 16 - 3) * (roll < 0.06 ? -1 : 1);
  // A third with every digit a double holds, where the last bit of a sine decides the most.
  return roll < 0.36 ? String(value) : value.toFixed(places);
}

export function randomCases(count, seed = 20260611) {
  const rng = generator(seed);
  const cases = [];
  for (let i = 0; i < count; ++i) {
    const kind = rng.int(10);
    if (kind < 6) {
      const boxes = {};
      for (const box of TRIANGLE_BOXES) boxes[box] = text(rng, box.includes("ang") ? "angle" : "side");
      cases.push({ button: "CommandRightAng", option: rng.pick(TRIANGLE), boxes });
    } else if (kind < 9) {
      cases.push(trig(rng.pick(RATIOS), text(rng, "side"), text(rng, "side"), text(rng, "side")));
    } else {
      cases.push(rng.int(2) ? inToMm(text(rng, "side")) : mmToIn(text(rng, "side")));
    }
  }
  return cases;
}

function escape(s) {
  return s.replace(/\\/g, "\\\\").replace(/\t/g, "\\t").replace(/\n/g, "\\n");
}

// The native helper's input: one line a case.
export function caseLines(cases) {
  return cases.map((c) => [c.button, c.option, ...Object.entries(c.boxes).flat()].map(escape).join("\t"))
    .join("\n") + "\n";
}
