#pragma once
// The one place that reads the program's own properties from a page's .ui file. A widget may
// carry these dynamic properties:
//   kxFont        "<pixels>[ bold]", e.g. "13 bold" for 9.75 pt bold (see pixelfont.h)
//   kxColor       caption colour, "#rrggbb" (a group box's caption only, not its children)
//   kxAutoSize    true: the widget takes its size hint once the font is set
//   kxSource      a picture's drawing, a resource path
//   kxDataSource  a bound field's or size list's data source (a table name)
//   kxDataField   a bound field's column

#include <QString>

class QWidget;

namespace tk::ui {

// Fonts, caption colours and sizes of `root` and every descendant.
void applyDesign(QWidget* root);
// Loads each picture below `root` from its kxSource.
void loadPictures(QWidget* root);

// The data source a control names; empty when it names none.
QString dataSourceName(const QWidget* control);
// Whether the control carries kxDataSource at all (a size list does even when it is empty).
bool namesDataSource(const QWidget* control);
// The column a bound field names; empty when it names none.
QString dataFieldName(const QWidget* control);

} // namespace tk::ui
