#include "app/formmain.h"

#include "app/look.h"
#include "app/messagebox.h"
#include "app/pixelfont.h"
#include "app/tabcontrol.h"
#include "refdata/referencedata.h"
#include "ui_formmain.h"

#include "calc/pages/converterspage.h"
#include "calc/pages/trianglepage.h"
#include "calc/pages/trigpage.h"
#include "refdata/pages/lookuppages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTimer>

#include <array>
#include <utility>

static void initAppResources() {
    Q_INIT_RESOURCE(app);
}

namespace tk::app {

namespace {

// The nine tabs in order; a page without its own class yet is an empty page of this name.
struct PageSpec {
    const char* caption;
    const char* objectName;
};
constexpr std::array<PageSpec, 9> kPageSpecs{{
    {"Screw Data (in)", "PageScrewData_in"},
    {"Screw Data (mm)", "PageScrewData_mm"},
    {"Counterbored Holes", "PageCounterbored"},
    {"Right-Angled Triangles", "PageRightAng"},
    {"Trigonometry Functions", "PageTriFun"},
    {"Decimal Equivalents", "PageDecEqu"},
    {"Box Wrench Clearance", "PageBoxWrench"},
    {"Open End Wrench Clearance", "PageOpenEndWrench"},
    {"Socket Wrendh Clearance", "PageSocketWrench"},
}};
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

// A size list's start-up selection: setting it runs the list's Click at once.
struct StartSelection {
    const char* list;
    int index;
};
// Form_Load steps 1-6: the screw lists (#0; M4, the sixth item), the counterbore lists, the
// box and open-end wrench lists.
constexpr std::array<StartSelection, 6> kLookupStart{{{"ComboScrewData", 0},
                                                      {"ComboScrDatMM", 5},
                                                      {"ComboCB_in", 0},
                                                      {"ComboCB_mm", 0},
                                                      {"ComboBoxWrench", 0},
                                                      {"CombOpenEndWrench", 0}}};
// Step 9: the four socket-drive lists, visible or not.
constexpr std::array<StartSelection, 4> kSocketStart{{{"ComboSDrive_250", 0},
                                                      {"ComboSDrive_375", 0},
                                                      {"ComboSDrive_500", 0},
                                                      {"ComboSDrive_750", 0}}};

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

} // namespace

struct FormMainTolvane_Kestrix::Pages {
    calc::TrianglePage* triangle = nullptr;
    calc::TrigPage* trig = nullptr;
    calc::ConvertersPage* converters = nullptr;
};

FormMainTolvane_Kestrix::FormMainTolvane_Kestrix(QWidget* parent)
    : QWidget(parent), data_(refdata::ReferenceData::load(QDir::currentPath())),
      ui_(std::make_unique<Ui::FormMainTolvane_Kestrix>()), pages_(std::make_unique<Pages>()) {
    initAppResources();
    ui_->setupUi(this);
    setWindowIcon(renderIcon());
    setFixedSize(768, 464);
    paintGrey(this);

    // The banner: dark-blue text on an opaque light grey, never focused.
    QPalette banner = ui_->LabelTolvane->palette();
    banner.setColor(QPalette::WindowText, QColor(0, 0, 192));
    banner.setColor(QPalette::Window, kWindowGrey);
    ui_->LabelTolvane->setPalette(banner);
    ui_->LabelTolvane->setAutoFillBackground(true);
    ui::applyPixelFonts(this);

    connect(ui_->CommandExit, &QPushButton::clicked, this,
            &FormMainTolvane_Kestrix::CommandExit_Click);

    createPages();
    Form_Load();
}

FormMainTolvane_Kestrix::~FormMainTolvane_Kestrix() = default;

TabControl* FormMainTolvane_Kestrix::tabs() const {
    return ui_->SSTab1;
}

QStringList FormMainTolvane_Kestrix::startupErrors() const {
    return data_->errors();
}

void FormMainTolvane_Kestrix::createPages() {
    TabControl* tabs = ui_->SSTab1;
    for (std::size_t i = 0; i < kPageSpecs.size(); ++i) {
        const PageSpec& spec = kPageSpecs[i];
        QWidget* page = nullptr;
        refdata::ReferenceData* data = data_.get();
        switch (int(i)) {
        case ScrewDataInPage:
            page = new refdata::ScrewDataInPage(data, tabs);
            break;
        case ScrewDataMmPage:
            page = new refdata::ScrewDataMmPage(data, tabs);
            break;
        case CounterboredPage:
            page = new refdata::CounterboredPage(data, tabs);
            break;
        case BoxWrenchPage:
            page = new refdata::BoxWrenchPage(data, tabs);
            break;
        case OpenEndWrenchPage:
            page = new refdata::OpenEndWrenchPage(data, tabs);
            break;
        case SocketWrenchPage:
            page = new refdata::SocketWrenchPage(data, tabs);
            break;
        case RightAngPage:
            page = pages_->triangle = new calc::TrianglePage(tabs);
            break;
        case TriFunPage:
            page = pages_->trig = new calc::TrigPage(tabs);
            break;
        case DecEquPage:
            page = pages_->converters = new calc::ConvertersPage(tabs);
            // The table's half of the same page.
            new refdata::DecimalTablePanel(data, page);
            break;
        default:
            break;
        }
        if (!page) {
            page = new QWidget(tabs);
            page->setObjectName(QString::fromLatin1(spec.objectName));
        }
        const QString caption = QString::fromLatin1(spec.caption);
        if (page->accessibleName().isEmpty())
            page->setAccessibleName(caption);
        tabs->addPage(page, caption);
    }
    // Focus order: the tab row, the web link, EXIT, then the controls of the page on show
    // (hidden pages and rows without the selected tab take no focus). Each page keeps its
    // own order.
    QList<QWidget*> pageControls;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        const bool onPage = w->parentWidget() != tabs && tabs->isAncestorOf(w) &&
                            !qobject_cast<QTabBar*>(w->parentWidget());
        if (onPage && w->focusPolicy() != Qt::NoFocus)
            pageControls.append(w);
    }
    tabs->chainRowsBefore(ui_->UserControlWeb->button());
    setTabOrder(ui_->UserControlWeb->button(), ui_->CommandExit);
    QWidget* previous = ui_->CommandExit;
    for (QWidget* w : pageControls)
        setTabOrder(std::exchange(previous, w), w);
}

// Runs once, before the window is first shown: each page's start-up writes, in this order.
void FormMainTolvane_Kestrix::Form_Load() {
    const auto select = [this](const StartSelection& step) {
        if (auto* list = findChild<QComboBox*>(QString::fromLatin1(step.list)))
            list->setCurrentIndex(step.index);
    };
    // 1-6: the screw, counterbore and wrench size lists.
    for (const StartSelection& step : kLookupStart)
        select(step);
    // 7: the triangle page in "Side a and side b" mode.
    pages_->triangle->applyKnownQuantities(calc::TriangleMode::ab);
    // 8: the trigonometry page in sine mode.
    pages_->trig->applyRatioSelection(calc::Ratio::Sine);
    // 9: the four socket-drive size lists.
    for (const StartSelection& step : kSocketStart)
        select(step);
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
    const QStringList errors = data_->errors();
    connect(data_.get(), &refdata::ReferenceData::errorReported, this,
            [this](const QString& message) { showMessage(this, message); });
    if (errors.isEmpty())
        return;
    showMessage(this,
                errors.join(QStringLiteral("\n\n")) + tr("\n\nThe calculators work as usual."));
}

void FormMainTolvane_Kestrix::CommandExit_Click() {
    close();
    QCoreApplication::exit(0);
}

} // namespace tk::app
