#pragma once
// The command line: none opens the window; `--print-pdf FILE [--page N] [--size SIZE]` writes
// the sheet of one page as a PDF and ends without showing the window.

#include <QStringList>

#include <optional>

namespace tk::app {

// Before the application object exists: a run that shows no window needs no display, so it
// draws offscreen unless a platform was named.
void preparePlatform(int argc, char* argv[]);

// Runs what the command line asks for that needs no window; the exit code, or nothing when
// the window is to open. Messages go to standard error.
std::optional<int> runCommandLine(const QStringList& arguments);

} // namespace tk::app
