// What the browser script must not carry, each line marked where it must be found.
"use strict";
const order = [$("Command1"), $("CommandExit"), tab]; // fault: an objectName list
const link = $("Command1"); // one name, to attach behaviour: allowed
const caption = "Screw Data (in)"; // fault: a tab's caption
const title = `Find a size on every page (Ctrl+F) now`; // fault: a caption inside a longer text
if (index !== 5) hide(); // fault: a page rule by index
if (first.index === 0 || page.index > -1) show(); // the first, or none: allowed
const ui = fetch("calc/pages/trianglepage.ui"); // fault: a page named by its file
const source = read("app/formmain.cpp"); // fault: a script reading the program's C++
// "Screw Data (in)", [$("Command1"), $("CommandExit")] and index != 5 in a comment: allowed
const pattern = /["']Screw Data \(in\)["']/; // a regular expression is code, not a caption
const ids = ["dialog", "dialog-ok"]; // the script's own elements: allowed
