#pragma once
// How the window's controls present themselves to screen readers where the toolkit's own
// interfaces fall short.

namespace tk::ui {

// Installs the interfaces once per process: size lists say their own name (the toolkit's
// default on Linux speaks the picked item instead), pictures say they are pictures.
void installAccessibleInterfaces();

} // namespace tk::ui
