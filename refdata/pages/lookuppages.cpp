#include "refdata/pages/lookuppages.h"

#include "refdata/pages/binding.h"
#include "refdata/referencedata.h"

#include "ui_boxwrenchpage.h"
#include "ui_counterboredpage.h"
#include "ui_decimaltablepanel.h"
#include "ui_openendwrenchpage.h"
#include "ui_screwdatainpage.h"
#include "ui_screwdatammpage.h"
#include "ui_socketwrenchpage.h"

#include <QEvent>
#include <QHeaderView>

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

// Calls `click` of `page` for every Click of `list`.
template <typename Page> void onClick(QComboBox* list, Page* page, void (Page::*click)()) {
    onSizeListClick(list, [page, click](int) { (page->*click)(); });
}
} // namespace

ScrewDataInPage::ScrewDataInPage(ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent), ui_(std::make_unique<Ui::ScrewDataInPage>()) {
    ui_->setupUi(this);
    prepare();
    onClick(ui_->ComboScrewData, this, &ScrewDataInPage::ComboScrewData_Click);
}
ScrewDataInPage::~ScrewDataInPage() = default;
void ScrewDataInPage::ComboScrewData_Click() {
    selectionStep(ui_->ComboScrewData);
}

ScrewDataMmPage::ScrewDataMmPage(ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent), ui_(std::make_unique<Ui::ScrewDataMmPage>()) {
    ui_->setupUi(this);
    prepare();
    onClick(ui_->ComboScrDatMM, this, &ScrewDataMmPage::ComboScrDatMM_Click);
}
ScrewDataMmPage::~ScrewDataMmPage() = default;
void ScrewDataMmPage::ComboScrDatMM_Click() {
    selectionStep(ui_->ComboScrDatMM);
}

CounterboredPage::CounterboredPage(ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent), ui_(std::make_unique<Ui::CounterboredPage>()) {
    ui_->setupUi(this);
    prepare();
    onClick(ui_->ComboCB_in, this, &CounterboredPage::ComboCB_in_Click);
    onClick(ui_->ComboCB_mm, this, &CounterboredPage::ComboCB_mm_Click);
}
CounterboredPage::~CounterboredPage() = default;
void CounterboredPage::ComboCB_in_Click() {
    selectionStep(ui_->ComboCB_in);
}
void CounterboredPage::ComboCB_mm_Click() {
    selectionStep(ui_->ComboCB_mm);
}

BoxWrenchPage::BoxWrenchPage(ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent), ui_(std::make_unique<Ui::BoxWrenchPage>()) {
    ui_->setupUi(this);
    prepare();
    onClick(ui_->ComboBoxWrench, this, &BoxWrenchPage::ComboBoxWrench_Click);
}
BoxWrenchPage::~BoxWrenchPage() = default;
void BoxWrenchPage::ComboBoxWrench_Click() {
    selectionStep(ui_->ComboBoxWrench);
}

OpenEndWrenchPage::OpenEndWrenchPage(ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent), ui_(std::make_unique<Ui::OpenEndWrenchPage>()) {
    ui_->setupUi(this);
    prepare();
    onClick(ui_->CombOpenEndWrench, this, &OpenEndWrenchPage::CombOpenEndWrench_Click);
}
OpenEndWrenchPage::~OpenEndWrenchPage() = default;
void OpenEndWrenchPage::CombOpenEndWrench_Click() {
    selectionStep(ui_->CombOpenEndWrench);
}

namespace {
// Drive captions, in drive order (drive digit = index + 1).
constexpr std::array<const char*, SocketWrenchPage::driveCount> kDriveCaptions{".250", ".375",
                                                                               ".500", ".750"};
// Field letters in the order the drive switch shows or hides them.
constexpr char kFieldLetters[] = {'N', 'M', 'K', 'L', 'P'};
} // namespace

SocketWrenchPage::SocketWrenchPage(ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent), ui_(std::make_unique<Ui::SocketWrenchPage>()) {
    ui_->setupUi(this);
    prepare();
    lists_ = {ui_->ComboSDrive_250, ui_->ComboSDrive_375, ui_->ComboSDrive_500,
              ui_->ComboSDrive_750};
    for (std::size_t l = 0; l < fields_.size(); ++l) {
        for (int d = 0; d < driveCount; ++d) {
            const auto name =
                QStringLiteral("txt%1s%2").arg(QLatin1Char(kFieldLetters[l])).arg(d + 1);
            fields_[l][std::size_t(d)] = findChild<QLineEdit*>(name);
            Q_ASSERT(fields_[l][std::size_t(d)]);
        }
    }
    onClick(ui_->ComboSDrive_250, this, &SocketWrenchPage::ComboSDrive_250_Click);
    onClick(ui_->ComboSDrive_375, this, &SocketWrenchPage::ComboSDrive_375_Click);
    onClick(ui_->ComboSDrive_500, this, &SocketWrenchPage::ComboSDrive_500_Click);
    onClick(ui_->ComboSDrive_750, this, &SocketWrenchPage::ComboSDrive_750_Click);
    const std::array<std::pair<QRadioButton*, void (SocketWrenchPage::*)()>, driveCount> options{{
        {ui_->OptSW_250, &SocketWrenchPage::OptSW_250_Click},
        {ui_->OptSW_SDrive_375, &SocketWrenchPage::OptSW_SDrive_375_Click},
        {ui_->OptSW_SDrive_500, &SocketWrenchPage::OptSW_SDrive_500_Click},
        {ui_->OptSW_SDrive_750, &SocketWrenchPage::OptSW_SDrive_750_Click},
    }};
    // Only the option that becomes chosen runs its handler; re-choosing changes nothing.
    for (const auto& [button, handler] : options) {
        connect(button, &QRadioButton::toggled, this, [this, handler = handler](bool on) {
            if (on)
                (this->*handler)();
        });
    }
}
SocketWrenchPage::~SocketWrenchPage() = default;

void SocketWrenchPage::ComboSDrive_250_Click() {
    selectionStep(ui_->ComboSDrive_250);
}
void SocketWrenchPage::ComboSDrive_375_Click() {
    selectionStep(ui_->ComboSDrive_375);
}
void SocketWrenchPage::ComboSDrive_500_Click() {
    selectionStep(ui_->ComboSDrive_500);
}
void SocketWrenchPage::ComboSDrive_750_Click() {
    selectionStep(ui_->ComboSDrive_750);
}
void SocketWrenchPage::OptSW_250_Click() {
    driveSwitch(0);
}
void SocketWrenchPage::OptSW_SDrive_375_Click() {
    driveSwitch(1);
}
void SocketWrenchPage::OptSW_SDrive_500_Click() {
    driveSwitch(2);
}
void SocketWrenchPage::OptSW_SDrive_750_Click() {
    driveSwitch(3);
}

void SocketWrenchPage::driveSwitch(int drive) {
    ui_->TxtSW_SDrive->setText(QString::fromLatin1(kDriveCaptions[std::size_t(drive)]));
    for (int d = 0; d < driveCount; ++d)
        lists_[std::size_t(d)]->setVisible(d == drive);
    for (const auto& letter : fields_) {
        for (int d = 0; d < driveCount; ++d)
            letter[std::size_t(d)]->setVisible(d == drive);
    }
}

DecimalTablePanel::DecimalTablePanel(ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent), ui_(std::make_unique<Ui::DecimalTablePanel>()) {
    ui_->setupUi(this);
    prepare();
    // The panel covers the page's left half only, so the converters beside it stay reachable.
    const QRect panel = ui_->Shape1->geometry();
    setGeometry(0, 0, panel.right() + 1, panel.bottom() + 1);
    QTableView* grid = ui_->DataGrid1;
    if (DataSource* source = sourceOf(grid))
        bindGrid(grid, source);
    // The captions above the grid name its columns; they stand over the first three.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    new GridColumns(grid, {80, 80});
}
DecimalTablePanel::~DecimalTablePanel() = default;

} // namespace tk::refdata
