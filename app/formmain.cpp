#include "app/formmain.h"

#include "actions/actions.h"
#include "app/printing.h"
#include "app/sizefinder.h"
#include "refdata/referencedata.h"
#include "ui/accessible.h"
#include "ui/controls.h"
#include "ui/design.h"
#include "ui/look.h"
#include "ui/messagebox.h"
#include "ui/tabcontrol.h"
#include "ui/writes.h"
#include "ui_formmain.h"

#include "calc/pages/converterspage.h"
#include "calc/pages/trianglepage.h"
#include "calc/pages/trigpage.h"
#include "refdata/core/problem.h"
#include "refdata/pages/decimaltablepanel.h"
#include "refdata/pages/lookuppage.h"
#include "refdata/pages/socketwrenchpage.h"
#include "window/description.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QSvgRenderer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

static void initAppResources() {
    Q_INIT_RESOURCE(app);
}

namespace tk::app {

namespace {

// The nine tabs in window.json's order; the pages this window builds, by objectName.
enum PageIndex {
    ScrewDataInPage,
    ScrewDataMmPage,
    CounterboredPage,
    RightAngPage,
    TriFunPage,
    DecEquPage,
    BoxWrenchPage,
    OpenEndWrenchPage,
    SocketWrenchPage
};
constexpr std::string_view kPageNames[] = {
    "PageScrewData_in", "PageScrewData_mm", "PageCounterbored",  "PageRightAng",    "PageTriFun",
    "PageDecEqu",       "PageBoxWrench",    "PageOpenEndWrench", "PageSocketWrench"};

// The page of window.json's tab `i`; -1 for a page this window does not know.
int pageIndex(std::size_t tab) {
    for (std::size_t p = 0; p < std::size(kPageNames); ++p) {
        if (kPageNames[p] == window::kTabs[tab].page)
            return int(p);
    }
    return -1;
}

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The icon in the sizes a desktop asks for, drawn straight from its SVG (quicker at start-up
// than letting QIcon load the SVG icon engine).
QIcon renderIcon() {
    QSvgRenderer svg(QStringLiteral(":/icon.svg"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A control of `page` as a copy reads it.
actions::ShownControl shownControl(const QWidget* page, std::string_view name) {
    const auto* w = page->findChild<const QWidget*>(qs(name));
    actions::ShownControl out;
    if (w == nullptr)
        return out;
    out.shown = w->isVisibleTo(page);
    out.name = w->accessibleName().toStdString();
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        out.text = box->text().toStdString();
    else if (const auto* label = qobject_cast<const QLabel*>(w))
        out.text = label->text().simplified().toStdString();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        out.text = button->text().simplified().toStdString();
        out.chosen = button->isCheckable() && button->isChecked();
    }
    return out;
}

// Chains the Tab stops the .ui files declare for `page` (empty: the window's own stops), each
// a control under `root` or else of the window (the window's last stop, which a page's first
// follows); the tab control stands for its rows. setTabOrder() moves only the controls it is
// given, so a page built later leaves the others' order as it is.
void chainTabStops(QWidget* root, std::string_view page) {
    const auto find = [root](std::string_view name) {
        auto* w = root->findChild<QWidget*>(qs(name));
        return w != nullptr ? w : root->window()->findChild<QWidget*>(qs(name));
    };
    for (const window::TabStep& step : window::kTabOrder) {
        if (step.page != page)
            continue;
        QWidget* from = find(step.from);
        QWidget* to = find(step.to);
        if (from == nullptr || to == nullptr)
            continue;
        if (auto* tabs = qobject_cast<ui::TabControl*>(from))
            tabs->chainRowsBefore(to);
        else
            QWidget::setTabOrder(from, to);
    }
}

// Builds the look-up page of `design` into the holder it is given.
std::function<QWidget*(QWidget*)> lookupPage(refdata::LookupPage::Design design,
                                             refdata::ReferenceData* data) {
    return [design, data](QWidget* at) { return new refdata::LookupPage(design, data, at); };
}

} // namespace

struct FormMainTolvane_Kestrix::Pages {
    calc::TrianglePage* triangle = nullptr;
    calc::TrigPage* trig = nullptr;
    calc::ConvertersPage* converters = nullptr;
    // Look-up pages not built yet: each builds into its holder, the widget its tab shows.
    struct Deferred {
        QWidget* holder;
        std::string_view page; // its name in window.json, which names its Tab stops
        std::function<QWidget*(QWidget* holder)> build;
    };
    std::vector<Deferred> deferred;
    // Form_Load's writes to pages not built yet, in its order; each is made once its control
    // exists.
    std::vector<ControlWrite> pendingWrites;
    bool painted = false;
};

FormMainTolvane_Kestrix::FormMainTolvane_Kestrix(QWidget* parent)
    : QWidget(parent), data_(refdata::ReferenceData::load(QDir::currentPath())),
      ui_(std::make_unique<Ui::FormMainTolvane_Kestrix>()), pages_(std::make_unique<Pages>()) {
    initAppResources();
    ui::installAccessibleInterfaces();
    ui_->setupUi(this);
    setWindowIcon(renderIcon());
    setFixedSize(768, 464);
    ui::paintGrey(this);

    // The banner: dark-blue text on an opaque light grey, never focused.
    QPalette banner = ui_->LabelTolvane->palette();
    banner.setColor(QPalette::WindowText, QColor(0, 0, 192));
    banner.setColor(QPalette::Window, ui::kWindowGrey);
    ui_->LabelTolvane->setPalette(banner);
    ui_->LabelTolvane->setAutoFillBackground(true);
    ui::applyDesign(this);

    connect(ui_->CommandExit, &QPushButton::clicked, this,
            &FormMainTolvane_Kestrix::CommandExit_Click);
    ui::pressOnEnterBelow(this);
    // The focus is shown from the start, not only once Tab has been pressed.
    setAttribute(Qt::WA_KeyboardFocusChange);

    createPages();
    Form_Load();

    // Over the window, outside the tab order of the pages.
    finder_ = new SizeFinder(this, ui_->SSTab1, [this] { ensurePages(); });
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, finder_,
            &SizeFinder::open);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this),
            &QShortcut::activated, this, &FormMainTolvane_Kestrix::copyShownSize);
    findEntry_ = new QAction(tr("Find Size...") + QStringLiteral("\tCtrl+F"), this);
    findEntry_->setObjectName(QStringLiteral("ActionFindSize"));
    findEntry_->setProperty("kxFieldMenu", true);
    connect(findEntry_, &QAction::triggered, finder_, &SizeFinder::open);
    addFinderToFieldMenus(this);
    installPrinting(this, ui_->SSTab1, [this] { ensurePages(); });
}

FormMainTolvane_Kestrix::~FormMainTolvane_Kestrix() = default;

ui::TabControl* FormMainTolvane_Kestrix::tabs() const {
    return ui_->SSTab1;
}

QStringList FormMainTolvane_Kestrix::startupErrors() const {
    return data_->errors();
}

void FormMainTolvane_Kestrix::createPages() {
    using Design = refdata::LookupPage::Design;
    ui::TabControl* tabs = ui_->SSTab1;
    for (std::size_t i = 0; i < window::kTabs.size(); ++i) {
        const window::Tab& spec = window::kTabs[i];
        QWidget* page = nullptr;
        refdata::ReferenceData* data = data_.get();
        std::function<QWidget*(QWidget*)> later;
        switch (pageIndex(i)) {
        case ScrewDataInPage:
            page = new refdata::LookupPage(Design::ScrewDataIn, data, tabs);
            break;
        case ScrewDataMmPage:
            later = lookupPage(Design::ScrewDataMm, data);
            break;
        case CounterboredPage:
            later = lookupPage(Design::Counterbored, data);
            break;
        case BoxWrenchPage:
            later = lookupPage(Design::BoxWrench, data);
            break;
        case OpenEndWrenchPage:
            later = lookupPage(Design::OpenEndWrench, data);
            break;
        case SocketWrenchPage:
            later = [data](QWidget* at) { return new refdata::SocketWrenchPage(data, at); };
            break;
        case RightAngPage:
            later = [this](QWidget* at) { return pages_->triangle = new calc::TrianglePage(at); };
            break;
        case TriFunPage:
            later = [this](QWidget* at) { return pages_->trig = new calc::TrigPage(at); };
            break;
        case DecEquPage:
            later = [this, data](QWidget* at) {
                pages_->converters = new calc::ConvertersPage(at);
                // The table's half of the same page.
                new refdata::DecimalTablePanel(data, pages_->converters);
                return pages_->converters;
            };
            break;
        default:
            break;
        }
        if (!page) {
            page = new QWidget(tabs);
            page->setObjectName(qs(spec.page));
        }
        if (later) {
            pages_->deferred.push_back({page, spec.page, std::move(later)});
            page->installEventFilter(this);
        }
        const QString caption = qs(spec.caption);
        if (page->accessibleName().isEmpty())
            page->setAccessibleName(caption);
        tabs->addPage(page, caption);
    }
    // Focus order: the window's own stops (the tab row, the web link, EXIT), then the controls
    // of the page on show, each page in its own order, all as the .ui files declare them
    // (rows without the selected tab and hidden pages take no focus). A page's first stop
    // follows the window's last; a page built later is chained when it is built.
    chainTabStops(this, {});
    for (std::size_t i = 0; i < window::kTabs.size(); ++i) {
        QWidget* page = tabs->page(int(i));
        const auto& deferred = pages_->deferred;
        if (std::none_of(deferred.begin(), deferred.end(),
                         [page](const auto& d) { return d.holder == page; }))
            chainTabStops(page, window::kTabs[i].page);
    }
}

// Runs once, before the window is first shown: each page's start-up writes, in the order of
// the core's start-up steps.
void FormMainTolvane_Kestrix::Form_Load() {
    // A write to a page that is not built yet waits for the page.
    for (const ControlWrite& write : actions::start().writes) {
        if (!ui::applyWrite(this, write))
            pages_->pendingWrites.push_back(write);
    }
}

void FormMainTolvane_Kestrix::ensurePages() {
    while (!pages_->deferred.empty())
        buildPage(pages_->deferred.front().holder);
}

void FormMainTolvane_Kestrix::buildPage(QWidget* holder) {
    auto& deferred = pages_->deferred;
    const auto it = std::find_if(deferred.begin(), deferred.end(),
                                 [holder](const auto& d) { return d.holder == holder; });
    if (it == deferred.end())
        return;
    const auto build = std::move(it->build);
    const std::string_view name = it->page;
    deferred.erase(it);
    holder->removeEventFilter(this);
    QWidget* page = build(holder);
    chainTabStops(holder, name);
    page->setGeometry(holder->rect());
    page->show();
    if (findEntry_ != nullptr)
        addFinderToFieldMenus(page);
    // Form_Load's writes that waited for this page, in their order (a selection runs its
    // Click now).
    auto& pending = pages_->pendingWrites;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [page](const ControlWrite& w) { return ui::applyWrite(page, w); }),
                  pending.end());
}

bool FormMainTolvane_Kestrix::eventFilter(QObject* watched, QEvent* event) {
    // A page is built at the latest when its tab shows it.
    if (event->type() == QEvent::Show)
        buildPage(qobject_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
}

void FormMainTolvane_Kestrix::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (pages_->painted)
        return;
    pages_->painted = true;
    // The other pages are built once the first one is on screen.
    QTimer::singleShot(0, this, &FormMainTolvane_Kestrix::ensurePages);
}

void FormMainTolvane_Kestrix::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // After the window is on screen, so the report stands over it.
    QTimer::singleShot(0, this, &FormMainTolvane_Kestrix::reportStartupErrors);
}

void FormMainTolvane_Kestrix::reportStartupErrors() {
    connect(data_.get(), &refdata::ReferenceData::errorReported, this,
            [this](const QString& message) { ui::showMessage(this, message); });
    if (data_->problems().empty())
        return;
    ui::showMessage(this, QString::fromStdString(refdata::startupReport(data_->problems())));
}

void FormMainTolvane_Kestrix::copyShownSize() {
    // While the finder shows a thread's card, the card is what is on show.
    if (const Copy card = finder_->cardCopy(); !card.empty()) {
        ui::applyCopy(this, card);
        return;
    }
    QWidget* page = ui_->SSTab1->page(ui_->SSTab1->currentIndex());
    if (page == nullptr)
        return;
    actions::CopyView view;
    auto lookups = page->findChildren<refdata::LookupPage*>();
    if (auto* own = qobject_cast<refdata::LookupPage*>(page))
        lookups.prepend(own);
    for (const refdata::LookupPage* lookup : std::as_const(lookups)) {
        const auto shown = lookup->shownSizes();
        view.sizes.insert(view.sizes.end(), shown.begin(), shown.end());
    }
    view.control = [page](std::string_view name) { return shownControl(page, name); };
    ui::applyCopy(this, actions::copyShown(view));
}

void FormMainTolvane_Kestrix::addFinderToFieldMenus(QWidget* root) {
    const auto fields = root->findChildren<QLineEdit*>();
    for (QLineEdit* field : fields) {
        const auto own = field->actions();
        const bool copies = std::any_of(own.begin(), own.end(), [](const QAction* a) {
            return a->objectName() == QLatin1String("ActionCopySizeTable");
        });
        if (copies && !own.contains(findEntry_))
            field->addAction(findEntry_);
    }
}

void FormMainTolvane_Kestrix::CommandExit_Click() {
    close();
    QCoreApplication::exit(0);
}

} // namespace tk::app
