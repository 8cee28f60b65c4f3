#pragma once
// What the look-up pages share. A page's .ui file names, on each bound field, its data source
// and column ("kxDataSource", "kxDataField") and, on each size list, its data source: the
// wiring is data, and one routine serves every size list of the program.

#include <QWidget>

class QComboBox;

namespace tk::refdata {

class DataSource;
class ReferenceData;

class LookupPage : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookupPage)
public:
    // `data` may be null (no database at all): the fields then stay empty.
    LookupPage(ReferenceData* data, QWidget* parent);

    // The data source a control of this page names; null when it names none or it is unknown.
    DataSource* sourceOf(const QWidget* control) const;

protected:
    // After setupUi: fonts, colours, bound fields and size lists (no item selected yet, typing
    // into an editable one moves nothing).
    void prepare();
    // The selection step of a size list on its own data source.
    void selectionStep(QComboBox* list) const;

    // Pictures are parsed the first time the page is shown, not at start-up.
    void showEvent(QShowEvent* event) override;

private:
    ReferenceData* data_;
    bool picturesLoaded_ = false;
};

// A size list as the pages use it: no item selected, no insertion or completion of typed text.
void prepareSizeList(QComboBox* list);

} // namespace tk::refdata
