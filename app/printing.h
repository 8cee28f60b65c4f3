#pragma once
// Printing the page on show onto one sheet: its title, its picture as vectors with the values in
// their fields, each value with its caption and unit, the sources of the values and the reasons
// of the blank ones; on "Decimal Equivalents" the whole drill chart. What the sheet says is the
// look-up core's (refdata/core/printsheet.h); this file reads the page and paints.

#include <QPageSize>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace tk::ui {
class TabControl;
}

namespace tk::app {

// A4, or Letter where the system's locale measures in US units.
QPageSize defaultPageSize();

// Writes the sheet of `page` as a PDF to `file`, through a temporary file in the same folder that
// replaces `file` only once it is complete. On failure returns false with `error` set, and
// `file` is as it was.
bool writePagePdf(const QString& file, QWidget* page, const QString& title, QString* error);

// The print dialog, or what a test puts in its place: returns whether to print, the printer
// set up as the user chose.
using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
void setPrintDialog(PrintDialog dialog);

// Ctrl+P on `window`: the page `tabs` shows, through the print dialog. `ensurePages` builds the
// pages not built yet.
void installPrinting(QWidget* window, ui::TabControl* tabs, std::function<void()> ensurePages);

// Prints the page `tabs` shows through the print dialog; false when the dialog was cancelled
// or the printer could not be started (the user is told).
bool printShownPage(QWidget* window, ui::TabControl* tabs);

} // namespace tk::app
