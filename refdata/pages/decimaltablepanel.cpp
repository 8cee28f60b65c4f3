#include "refdata/pages/decimaltablepanel.h"

#include "refdata/pages/binding.h"

#include "ui_decimaltablepanel.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace tk::refdata {

namespace {
// Keeps the grid's first columns under their captions and gives the last the rest of the width.
class GridColumns final : public QObject {
public:
    GridColumns(QTableView* grid, std::vector<int> leading)
        : QObject(grid), grid_(grid), leading_(std::move(leading)) {
        grid->viewport()->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        const int columns = grid_->model() != nullptr ? grid_->model()->columnCount() : 0;
        int used = 0;
        for (int c = 0; c < columns && c < int(leading_.size()); ++c) {
            grid_->setColumnWidth(c, leading_[std::size_t(c)]);
            used += leading_[std::size_t(c)];
        }
        if (columns == int(leading_.size()) + 1)
            grid_->setColumnWidth(columns - 1, std::max(40, grid_->viewport()->width() - used));
    }

    QTableView* grid_;
    std::vector<int> leading_;
};

} // namespace

DecimalTablePanel::DecimalTablePanel(ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent), ui_(std::make_unique<Ui::DecimalTablePanel>()) {
    ui_->setupUi(this);
    prepare();
    // The panel covers the page's left half only, so the converters beside it stay reachable.
    const QRect panel = ui_->Shape1->geometry();
    setGeometry(0, 0, panel.right() + 1, panel.bottom() + 1);
    QTableView* grid = ui_->DataGrid1;
    // The captions above the grid name its columns; they stand over the first three. The row
    // height is set before the rows come: set after, it resizes every row of a long table.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    if (DataSource* source = sourceOf(grid))
        bindGrid(grid, source);
    new GridColumns(grid, {80, 80});
}
DecimalTablePanel::~DecimalTablePanel() = default;

std::vector<ShownSize> DecimalTablePanel::shownSizes() const {
    const QTableView* grid = ui_->DataGrid1;
    const DataSource* source = sourceOf(grid);
    const QAbstractItemModel* model = grid->model();
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    if (model == nullptr || source == nullptr || row >= model->rowCount())
        return {};
    // The captions over the grid name its columns, left to right.
    const auto nameOf = [&](int column) {
        const QLabel* caption = column < int(std::size(kDrillCaptions))
                                    ? findChild<QLabel*>(QString::fromUtf8(
                                          kDrillCaptions[std::size_t(column)].data(),
                                          qsizetype(kDrillCaptions[std::size_t(column)].size())))
                                    : nullptr;
        const QString text = caption != nullptr
                                 ? caption->text()
                                 : model->headerData(column, Qt::Horizontal).toString();
        return text.simplified().toStdString();
    };
    const auto cell = [&](int column) { return model->index(row, column).data().toString(); };
    ShownSize shown{nameOf(0), cell(0).toStdString(), {}};
    for (int c = 1; c < model->columnCount(); ++c) {
        const QString column = model->headerData(c, Qt::Horizontal).toString();
        ShownValue value{
            nameOf(c), cell(c).toStdString(), source->provenance(column).toStdString(), {}};
        if (cell(c).isEmpty())
            value.blankReason = detail::blankNote(source, column, row + 1).toStdString();
        shown.values.push_back(std::move(value));
    }
    return {shown};
}

} // namespace tk::refdata
