#pragma once
// A look-up page: its .ui file names, on each bound field, its data source and column
// ("kxDataSource", "kxDataField") and, on each size list, its data source. The wiring is data,
// so one class serves every page that only shows fields and size lists.

#include "refdata/core/sizefinder.h"

#include <QWidget>

#include <vector>

class QComboBox;

namespace tk::refdata {

class DataSource;
class ReferenceData;

class LookupPage : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookupPage)
public:
    // The pages built from their .ui file alone.
    enum class Design { ScrewDataIn, ScrewDataMm, Counterbored, BoxWrench, OpenEndWrench };

    // `data` may be null (no database at all): the fields then stay empty.
    LookupPage(Design design, ReferenceData* data, QWidget* parent = nullptr);

    // The data source a control of this page names; null when it names none or it is unknown.
    DataSource* sourceOf(const QWidget* control) const;

    // The sizes the page shows, one per size list on show: the list's name and item, then each
    // field on show of the list's data source, named as the page names it.
    virtual std::vector<ShownSize> shownSizes() const;
    // The sizes on show as the table a spreadsheet takes (copied by Ctrl+Shift+C).
    QString sizeTable() const;
    // Puts the sizes on show on the clipboard, as text and as an HTML table, and confirms it.
    void copySizeTable();

protected:
    // For a page with behaviour of its own: it sets up its .ui, then calls prepare().
    LookupPage(ReferenceData* data, QWidget* parent);

    // After setupUi: fonts, colours, bound fields and size lists, each list's Click named after
    // its event procedure.
    void prepare();

    // Pictures are parsed the first time the page is shown, not at start-up.
    void showEvent(QShowEvent* event) override;

private:
    ReferenceData* data_;
    bool picturesLoaded_ = false;
};

} // namespace tk::refdata
