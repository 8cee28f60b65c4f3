#include "app/printing.h"

#include "calc/names/printnames.h"
#include "refdata/core/printsheet.h"
#include "refdata/datasource.h"
#include "refdata/pages/binding.h"
#include "refdata/pages/decimaltablepanel.h"
#include "refdata/pages/lookuppage.h"
#include "ui/design.h"
#include "ui/messagebox.h"
#include "ui/pixelfont.h"
#include "ui/shapes.h"
#include "ui/tabcontrol.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSaveFile>
#include <QShortcut>
#include <QStyleOptionGroupBox>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTableView>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tk::app {

namespace {

// The sheet is laid out in tenths of a point: fonts take whole "pixels", so 75 is 7.5 pt.
constexpr qreal kUnitsPerInch = 720;
constexpr qreal pt(qreal points) {
    return points * 10;
}
// Nothing on paper smaller than this.
constexpr qreal kSmallestText = pt(7);

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QFont sheetFont(qreal size, bool bold = false) {
    QFont font = ui::pixelFont(int(std::lround(size)), bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// --- What the page shows ----------------------------------------------------------------

struct Content {
    refdata::Sheet sheet;
    std::optional<refdata::DrillChart> chart;
};

QList<refdata::LookupPage*> lookupPagesOf(QWidget* page) {
    auto lookups = page->findChildren<refdata::LookupPage*>();
    if (auto* own = qobject_cast<refdata::LookupPage*>(page))
        lookups.prepend(own);
    return lookups;
}

bool shown(const QWidget* w, const QWidget* page) {
    return w != nullptr && (w == page || w->isVisibleTo(page));
}

// The chosen option of each option group on show: its caption and the option's text.
void addChoices(refdata::Sheet& sheet, QWidget* page) {
    refdata::SheetGroup group;
    const auto frames = page->findChildren<QGroupBox*>();
    for (const QGroupBox* frame : frames) {
        if (!shown(frame, page))
            continue;
        const auto options = frame->findChildren<QRadioButton*>();
        for (const QRadioButton* option : options) {
            if (option->isChecked() && shown(option, page))
                group.values.push_back({frame->title().simplified().toStdString(),
                                        option->text().trimmed().toStdString(),
                                        {}});
        }
    }
    if (!group.values.empty())
        refdata::addGroup(sheet, std::move(group), {}, {});
}

// A calculator's inputs and results, where the page holds that calculator.
template <std::size_t N>
void addCalculator(refdata::Sheet& sheet, QWidget* page,
                   const std::array<calc::PrintedControl, N>& printed) {
    refdata::SheetGroup inputs{"Inputs", {}, {}};
    refdata::SheetGroup results{"Results", {}, {}};
    bool onPage = false;
    for (const calc::PrintedControl& control : printed) {
        auto* value = page->findChild<QWidget*>(qs(std::string(control.value)));
        onPage = onPage || value != nullptr;
        if (!shown(value, page))
            continue;
        QString caption;
        if (!control.caption.empty()) {
            if (auto* label = page->findChild<QLabel*>(qs(std::string(control.caption))))
                caption = label->text();
        } else if (qobject_cast<QLineEdit*>(value)) {
            caption = value->accessibleName();
        }
        QString text;
        if (auto* box = qobject_cast<QLineEdit*>(value))
            text = box->text();
        else if (auto* label = qobject_cast<QLabel*>(value))
            text = label->text();
        (control.result ? results : inputs)
            .values.push_back({caption.simplified().toStdString(), text.toStdString(), {}});
    }
    if (!onPage)
        return;
    if (!inputs.values.empty())
        refdata::addGroup(sheet, std::move(inputs), {}, {});
    if (!results.values.empty())
        refdata::addGroup(sheet, std::move(results), {}, {});
}

std::optional<refdata::DrillChart> drillChartOf(QWidget* page) {
    auto* panel = page->findChild<refdata::DecimalTablePanel*>();
    auto* grid = page->findChild<QTableView*>(QStringLiteral("DataGrid1"));
    if (panel == nullptr || grid == nullptr || grid->model() == nullptr)
        return std::nullopt;
    const QAbstractItemModel* model = grid->model();
    const refdata::DataSource* source = panel->sourceOf(grid);
    // The captions over the grid name its columns, left to right.
    const char* captions[] = {"LabDecEqu_drillsize", "LabDecEqu_dec", "LabDecEqu_tapsize"};
    refdata::DrillColumn columns[3];
    for (int c = 0; c < 3; ++c) {
        auto* caption = page->findChild<QLabel*>(QLatin1String(captions[c]));
        refdata::DrillColumn& column = columns[c];
        column.caption =
            caption != nullptr ? caption->text().simplified().toStdString() : std::string();
        if (c >= model->columnCount())
            continue;
        const QString name = model->headerData(c, Qt::Horizontal).toString();
        if (source != nullptr)
            column.provenance = source->provenance(name).toStdString();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString cell = model->index(row, c).data().toString();
            column.cells.push_back(cell.toStdString());
            // Why a blank cell is blank, in its tooltip's words.
            column.blankReasons.push_back(
                cell.isEmpty() ? refdata::detail::blankNote(source, name, row + 1).toStdString()
                               : std::string());
        }
    }
    return refdata::drillChart(columns[0], columns[1], columns[2]);
}

Content contentOf(QWidget* page, const QString& title) {
    Content content;
    std::vector<refdata::ShownSize> sizes;
    for (const refdata::LookupPage* lookup : lookupPagesOf(page)) {
        if (qobject_cast<const refdata::DecimalTablePanel*>(lookup))
            continue;
        const auto own = lookup->shownSizes();
        sizes.insert(sizes.end(), own.begin(), own.end());
    }
    content.sheet = refdata::lookupSheet(title.toStdString(), sizes);
    addChoices(content.sheet, page);
    addCalculator(content.sheet, page, calc::kTrianglePrinted);
    addCalculator(content.sheet, page, calc::kTrigPrinted);
    addCalculator(content.sheet, page, calc::kConverterPrinted);
    content.chart = drillChartOf(page);
    return content;
}

// --- The picture: the page's controls drawn again as vectors ------------------------------

// Whether `w` is drawn as part of its parent (a list's text box, a grid's scroll bars).
bool partOfParent(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    }
    return false;
}

// The page's controls that go on paper, in painting order. Buttons and the grid stay off: a
// sheet is read, not worked, and the drill chart stands for the grid.
QList<QWidget*> printedControls(QWidget* page) {
    QList<QWidget*> out;
    const auto all = page->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!shown(w, page) || partOfParent(w))
            continue;
        if (qobject_cast<QSvgWidget*>(w) || qobject_cast<QLabel*>(w) ||
            qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QRadioButton*>(w) || qobject_cast<QGroupBox*>(w) ||
            qobject_cast<ui::LineShape*>(w) || qobject_cast<ui::RectShape*>(w))
            out.append(w);
    }
    return out;
}

QRectF pageRect(const QWidget* w, const QWidget* page) {
    return QRectF(QRect(w->mapTo(page, QPoint(0, 0)), w->size()));
}

// A font in page pixels, as the control has it.
QFont pixelsOf(QFont font) {
    if (font.pixelSize() <= 0)
        font.setPixelSize(int(std::lround(font.pointSizeF() * 96 / 72)));
    return font;
}

class PicturePainter {
public:
    PicturePainter(QPainter& p, QTransform toSheet) : p_(p), toSheet_(toSheet) {}

    void paint(QWidget* w, const QWidget* page) {
        const QRectF r = pageRect(w, page);
        if (auto* svg = qobject_cast<QSvgWidget*>(w))
            picture(svg, r);
        else if (auto* label = qobject_cast<QLabel*>(w))
            text(r, label->text(), label->font(), colourOf(label), label->alignment(),
                 label->wordWrap());
        else if (auto* box = qobject_cast<QLineEdit*>(w))
            field(r, box);
        else if (auto* list = qobject_cast<QComboBox*>(w))
            comboBox(r, list);
        else if (auto* option = qobject_cast<QRadioButton*>(w))
            radioButton(r, option);
        else if (auto* frame = qobject_cast<QGroupBox*>(w))
            groupBox(r, frame);
        else if (auto* line = qobject_cast<ui::LineShape*>(w))
            lineShape(line, page);
        else if (auto* rect = qobject_cast<ui::RectShape*>(w))
            outline(r, rect->color(), rect->lineWidth());
    }

private:
    static QColor colourOf(const QWidget* w) {
        const QPalette::ColorGroup group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
        return w->palette().color(group, QPalette::WindowText);
    }

    // Text in page pixels, drawn at the sheet's own size so that it is set in its font's
    // metrics at that size, not in the screen's.
    void text(const QRectF& r, const QString& s, const QFont& font, const QColor& colour,
              Qt::Alignment align, bool wrap) {
        if (s.isEmpty())
            return;
        const qreal scale = toSheet_.m11();
        QFont f = pixelsOf(font);
        f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * scale))));
        f.setHintingPreference(QFont::PreferNoHinting);
        p_.save();
        p_.setFont(f);
        p_.setPen(colour);
        int flags = int(align) | Qt::TextDontClip;
        if (wrap)
            flags |= Qt::TextWordWrap;
        p_.drawText(toSheet_.mapRect(r), flags, s);
        p_.restore();
    }

    void picture(const QSvgWidget* svg, const QRectF& r) {
        const QString source = svg->property("kxSource").toString();
        if (source.isEmpty())
            return;
        // The drawings are the program's own resources: each is parsed once a run.
        static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
        auto it = renderers.find(source);
        if (it == renderers.end())
            it = renderers.insert(source, std::make_shared<QSvgRenderer>(source));
        p_.save();
        p_.setTransform(toSheet_, true);
        (*it)->render(&p_, r);
        p_.restore();
    }

    void outline(const QRectF& r, const QColor& colour, qreal width) {
        if (width <= 0)
            return;
        p_.save();
        p_.setTransform(toSheet_, true);
        QPen pen(colour, width);
        pen.setJoinStyle(Qt::MiterJoin);
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(r.adjusted(width / 2, width / 2, -width / 2, -width / 2));
        p_.restore();
    }

    void box(const QRectF& r) { outline(r, QColor(96, 96, 96), 0.75); }

    void field(const QRectF& r, const QLineEdit* w) {
        box(r);
        const QRectF inside = r.adjusted(3, 0, -3, 0);
        const Qt::Alignment align = (w->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        if (!w->text().isEmpty())
            text(inside, w->text(), w->font(), Qt::black, align, false);
        else
            text(inside, w->placeholderText(), w->font(), QColor(128, 128, 128), align, false);
    }

    void comboBox(const QRectF& r, const QComboBox* w) {
        box(r);
        text(r.adjusted(4, 0, -16, 0), w->currentText(), w->font(), Qt::black,
             Qt::AlignLeft | Qt::AlignVCenter, false);
        // The list's arrow, as a small filled triangle.
        p_.save();
        p_.setTransform(toSheet_, true);
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::black);
        const QPointF c(r.right() - 8, r.center().y());
        QPainterPath arrow;
        arrow.moveTo(c + QPointF(-3.5, -1.5));
        arrow.lineTo(c + QPointF(3.5, -1.5));
        arrow.lineTo(c + QPointF(0, 2));
        arrow.closeSubpath();
        p_.drawPath(arrow);
        p_.restore();
    }

    void radioButton(const QRectF& r, const QRadioButton* w) {
        const qreal d = 12;
        const QPointF c(r.left() + 1 + d / 2, r.center().y());
        p_.save();
        p_.setTransform(toSheet_, true);
        p_.setPen(QPen(QColor(64, 64, 64), 0.75));
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(c, d / 2, d / 2);
        if (w->isChecked()) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(Qt::black);
            p_.drawEllipse(c, 2.5, 2.5);
        }
        p_.restore();
        text(r.adjusted(d + 7, 0, 0, 0), w->text(), w->font(), colourOf(w),
             Qt::AlignLeft | Qt::AlignVCenter, false);
    }

    void groupBox(const QRectF& r, const QGroupBox* w) {
        QStyleOptionGroupBox option;
        option.initFrom(w);
        option.text = w->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label =
            w->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, w);
        // The frame starts under the caption, as the window's style draws it.
        box(QRectF(r.left(), r.top() + label.bottom() + 3, r.width(),
                   r.height() - label.bottom() - 3));
        // The caption's colour is the group box's own (kxColor), not its options'.
        text(QRectF(label).translated(r.topLeft()).adjusted(0, 0, 40, 0), w->title(), w->font(),
             colourOf(w), Qt::AlignLeft | Qt::AlignVCenter, false);
    }

    void lineShape(const ui::LineShape* line, const QWidget* page) {
        const QPointF origin = line->parentWidget()->mapTo(page, QPoint(0, 0));
        p_.save();
        p_.setTransform(toSheet_, true);
        QPen pen(line->color(), line->lineWidth());
        pen.setCapStyle(Qt::FlatCap);
        p_.setPen(pen);
        p_.drawLine(QPointF(line->from()) + origin + QPointF(0.5, 0.5),
                    QPointF(line->to()) + origin + QPointF(0.5, 0.5));
        p_.restore();
    }

    QPainter& p_;
    QTransform toSheet_;
};

// --- Tables ------------------------------------------------------------------------------

struct Cell {
    QString text;
    bool bold = false;
};
using Row = std::vector<Cell>;

// A table of word-wrapped cells under a bold heading row; widths are fractions of its width.
struct Table {
    std::vector<qreal> widths;
    Row heading;
    std::vector<Row> rows;

    static constexpr qreal kPad = pt(2.5);

    qreal rowHeight(const Row& row, qreal width, const QFont& font, const QFont& bold) const {
        qreal h = 0;
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            const QFontMetricsF m(row[c].bold ? bold : font);
            const QRectF need = m.boundingRect(QRectF(0, 0, widths[c] * width - kPad, 1e6),
                                               Qt::TextWordWrap, row[c].text);
            h = std::max(h, need.height());
        }
        return std::max(h, QFontMetricsF(font).height()) + pt(1.2);
    }

    qreal height(qreal width, qreal size) const {
        const QFont font = sheetFont(size);
        const QFont bold = sheetFont(size, true);
        qreal h = heading.empty() ? 0 : rowHeight(heading, width, bold, bold) + pt(1);
        for (const Row& row : rows)
            h += rowHeight(row, width, font, bold);
        return h;
    }

    qreal paint(QPainter& p, QPointF at, qreal width, qreal size) const {
        const QFont font = sheetFont(size);
        const QFont bold = sheetFont(size, true);
        qreal y = at.y();
        const auto paintRow = [&](const Row& row, bool headingRow) {
            const qreal h = rowHeight(row, width, headingRow ? bold : font, bold);
            qreal x = at.x();
            for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
                p.setFont(headingRow || row[c].bold ? bold : font);
                p.drawText(QRectF(x, y + pt(0.4), widths[c] * width - kPad, h),
                           Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, row[c].text);
                x += widths[c] * width;
            }
            y += h;
            return h;
        };
        p.save();
        p.setPen(Qt::black);
        if (!heading.empty()) {
            paintRow(heading, true);
            p.setPen(QPen(QColor(96, 96, 96), pt(0.4)));
            p.drawLine(QPointF(at.x(), y + pt(0.3)), QPointF(at.x() + width, y + pt(0.3)));
            p.setPen(Qt::black);
            y += pt(1);
        }
        for (const Row& row : rows)
            paintRow(row, false);
        p.restore();
        return y - at.y();
    }
};

QString joined(const std::vector<std::string>& captions) {
    QStringList out;
    for (const std::string& c : captions)
        out.append(qs(c));
    return out.join(QStringLiteral(", "));
}

Table sourcesTable(const std::vector<refdata::SheetSource>& sources) {
    Table t{{0.3, 0.7}, {{QStringLiteral("Values")}, {QStringLiteral("Source")}}, {}};
    for (const refdata::SheetSource& s : sources)
        t.rows.push_back({{joined(s.captions)}, {qs(s.source)}});
    return t;
}

Table blanksTable(const std::vector<refdata::SheetBlank>& blanks) {
    Table t{{0.3, 0.7}, {{QStringLiteral("Blank field")}, {QStringLiteral("Why it is blank")}}, {}};
    for (const refdata::SheetBlank& b : blanks)
        t.rows.push_back({{joined(b.captions)}, {qs(b.reason)}});
    return t;
}

// The values as rows: a group's heading (with its size) in bold, then caption, value, unit.
std::vector<Row> valueRows(const refdata::Sheet& sheet) {
    std::vector<Row> rows;
    for (const refdata::SheetGroup& g : sheet.groups) {
        if (!g.heading.empty())
            rows.push_back({{qs(g.heading), true}, {qs(g.size), true}, {}});
        for (const refdata::SheetValue& v : g.values) {
            const QString value = v.value.empty() ? QStringLiteral("\u2013") : qs(v.value);
            // A result that names itself ("c = 3.6056") stands in the caption's column.
            if (v.caption.empty())
                rows.push_back({{value}, {}, {qs(v.unit)}});
            else
                rows.push_back({{qs(v.caption)}, {value}, {qs(v.unit)}});
        }
    }
    return rows;
}

// The values in one or two tables side by side, splitting at a group's start where it can.
std::vector<Table> valueTables(const refdata::Sheet& sheet) {
    const std::vector<Row> rows = valueRows(sheet);
    const Row heading{
        {QStringLiteral("Field")}, {QStringLiteral("Value")}, {QStringLiteral("Unit")}};
    const std::vector<qreal> widths{0.62, 0.24, 0.14};
    if (rows.size() <= 8)
        return {Table{widths, heading, rows}};
    std::size_t split = (rows.size() + 1) / 2;
    return {Table{widths, heading, {rows.begin(), rows.begin() + std::ptrdiff_t(split)}},
            Table{widths, heading, {rows.begin() + std::ptrdiff_t(split), rows.end()}}};
}

// --- The sheet ---------------------------------------------------------------------------

class SheetPainter {
public:
    SheetPainter(QPainter& p, QSizeF area, QWidget* page, Content content)
        : p_(p), area_(area), page_(page), c_(std::move(content)) {}

    bool paint() {
        qreal y = title();
        if (c_.chart)
            return drillSheet(y);
        return pageSheet(y);
    }

private:
    qreal title() {
        p_.save();
        p_.setPen(Qt::black);
        p_.setFont(sheetFont(pt(16), true));
        const qreal h = QFontMetricsF(p_.font()).height();
        p_.drawText(QRectF(0, 0, area_.width(), h), Qt::AlignLeft | Qt::AlignBottom,
                    qs(c_.sheet.title));
        p_.setFont(sheetFont(pt(8)));
        p_.setPen(QColor(64, 64, 64));
        p_.drawText(QRectF(0, 0, area_.width(), h), Qt::AlignRight | Qt::AlignBottom,
                    QStringLiteral("Tolvane - Kestrix"));
        p_.setPen(QPen(Qt::black, pt(0.6)));
        p_.drawLine(QPointF(0, h + pt(3)), QPointF(area_.width(), h + pt(3)));
        p_.restore();
        return h + pt(10);
    }

    qreal heading(qreal y, const QString& text, qreal size) {
        p_.save();
        p_.setPen(Qt::black);
        p_.setFont(sheetFont(size + pt(1.5), true));
        const qreal h = QFontMetricsF(p_.font()).height();
        p_.drawText(QRectF(0, y, area_.width(), h), Qt::AlignLeft | Qt::AlignBottom, text);
        p_.restore();
        return h + pt(2);
    }
    qreal headingHeight(qreal size) const {
        return QFontMetricsF(sheetFont(size + pt(1.5), true)).height() + pt(2);
    }

    // The tables under the picture: values, sources, blanks; their height at `size`.
    qreal tablesHeight(qreal size) {
        const auto known = heights_.find(size);
        if (known != heights_.end())
            return known->second;
        qreal h = 0;
        const auto tables = valueTables(c_.sheet);
        if (!c_.sheet.groups.empty()) {
            qreal tallest = 0;
            for (const Table& t : tables)
                tallest = std::max(tallest, t.height(columnWidth(tables.size()), size));
            h += tallest + kGap;
        }
        if (!c_.sheet.sources.empty())
            h += headingHeight(size) + sourcesTable(c_.sheet.sources).height(area_.width(), size) +
                 kGap;
        if (!c_.sheet.blanks.empty())
            h += headingHeight(size) + blanksTable(c_.sheet.blanks).height(area_.width(), size) +
                 kGap;
        heights_[size] = h;
        return h;
    }
    qreal columnWidth(std::size_t columns) const {
        return (area_.width() - kColumnGap * qreal(columns - 1)) / qreal(columns);
    }

    qreal tables(qreal y, qreal size) {
        if (!c_.sheet.groups.empty()) {
            const auto tables = valueTables(c_.sheet);
            qreal tallest = 0;
            const qreal w = columnWidth(tables.size());
            for (std::size_t i = 0; i < tables.size(); ++i)
                tallest = std::max(
                    tallest, tables[i].paint(p_, QPointF(qreal(i) * (w + kColumnGap), y), w, size));
            y += tallest + kGap;
        }
        if (!c_.sheet.sources.empty()) {
            y += heading(y, QStringLiteral("Sources"), size);
            y +=
                sourcesTable(c_.sheet.sources).paint(p_, QPointF(0, y), area_.width(), size) + kGap;
        }
        if (!c_.sheet.blanks.empty()) {
            y += heading(y, QStringLiteral("Blank fields"), size);
            y += blanksTable(c_.sheet.blanks).paint(p_, QPointF(0, y), area_.width(), size) + kGap;
        }
        return y;
    }

    bool pageSheet(qreal top) {
        const QList<QWidget*> controls = printedControls(page_);
        QRectF bounds;
        for (QWidget* w : controls)
            bounds |= pageRect(w, page_);
        // The picture as wide as the sheet, no larger than 1.5 times the screen's size at 96 dpi
        // (a page 755 px wide is about 17.6 cm on A4); smaller where the tables need the room.
        const qreal available = area_.height() - top;
        qreal scale =
            bounds.isEmpty() ? 0 : std::min(area_.width() / bounds.width(), pt(72) / 96 * 1.5);
        qreal size = pt(8.5);
        bool fits = false;
        for (int attempt = 0; attempt < 40 && !fits; ++attempt) {
            fits = bounds.height() * scale + kGap + tablesHeight(size) <= available;
            if (fits)
                break;
            // Smaller text first, down to the smallest readable; then a smaller picture.
            if (size > kSmallestText)
                size = std::max(kSmallestText, size - pt(0.5));
            else
                scale *= 0.95;
        }
        qreal y = top;
        if (!bounds.isEmpty()) {
            const qreal width = bounds.width() * scale;
            QTransform toSheet;
            toSheet.translate((area_.width() - width) / 2, y);
            toSheet.scale(scale, scale);
            toSheet.translate(-bounds.left(), -bounds.top());
            PicturePainter picture(p_, toSheet);
            for (QWidget* w : controls)
                picture.paint(w, page_);
            y += bounds.height() * scale + kGap;
        }
        tables(y, size);
        return fits;
    }

    // The whole drill table in as many columns as it takes at the given size, then the page's
    // other values, the sources and the blank cells' reasons at the foot.
    bool drillSheet(qreal top) {
        const refdata::DrillChart& chart = *c_.chart;
        // The chart's sources and blank cells go at the foot with the page's others.
        c_.sheet.sources.insert(c_.sheet.sources.begin(), chart.sources.begin(),
                                chart.sources.end());
        c_.sheet.blanks.insert(c_.sheet.blanks.begin(), chart.blanks.begin(), chart.blanks.end());
        const qreal available = area_.height() - top;
        for (qreal size = pt(9); size >= kSmallestText; size -= pt(0.5)) {
            for (int columns = 2; columns <= 4; ++columns) {
                const qreal rowHeight = QFontMetricsF(sheetFont(size)).height() * 1.08;
                const std::size_t perColumn =
                    (chart.rows.size() + std::size_t(columns) - 1) / std::size_t(columns);
                const qreal chartHeight = rowHeight * qreal(perColumn + 2) + pt(4);
                const qreal width = columnWidth(std::size_t(columns));
                if (!chartFitsWidth(width, size))
                    continue;
                if (chartHeight + kGap + tablesHeight(size) > available)
                    continue;
                paintChart(top, columns, perColumn, rowHeight, width, size);
                tables(top + chartHeight + kGap, size);
                return true;
            }
        }
        // Not reached for the program's table; the smallest chart, cut at the sheet's foot.
        const qreal size = kSmallestText;
        const qreal rowHeight = QFontMetricsF(sheetFont(size)).height() * 1.08;
        const std::size_t perColumn = (chart.rows.size() + 3) / 4;
        paintChart(top, 4, perColumn, rowHeight, columnWidth(4), size);
        return false;
    }

    // The chart's four columns within one column of the sheet: size, in, mm, tap.
    static constexpr qreal kChartWidths[4] = {0.24, 0.24, 0.24, 0.28};

    bool chartFitsWidth(qreal width, qreal size) const {
        const QFontMetricsF m(sheetFont(size));
        const QFontMetricsF b(sheetFont(size, true));
        const refdata::DrillChart& chart = *c_.chart;
        const auto fits = [&](const QFontMetricsF& metrics, const std::string& text, int column) {
            return metrics.horizontalAdvance(qs(text)) <= kChartWidths[column] * width - pt(2);
        };
        for (const auto& r : chart.rows) {
            if (!fits(m, r.size, 0) || !fits(m, r.inch, 1) || !fits(m, r.mm, 2) ||
                !fits(m, r.tap, 3))
                return false;
        }
        return fits(b, chart.sizeHeading, 0) && fits(b, chart.tapHeading, 3) &&
               b.horizontalAdvance(qs(chart.decimalHeading)) <=
                   (kChartWidths[1] + kChartWidths[2]) * width - pt(2);
    }

    void paintChart(qreal top, int columns, std::size_t perColumn, qreal rowHeight, qreal width,
                    qreal size) {
        const refdata::DrillChart& chart = *c_.chart;
        const QFont font = sheetFont(size);
        const QFont bold = sheetFont(size, true);
        p_.save();
        for (int col = 0; col < columns; ++col) {
            const qreal x0 = qreal(col) * (width + kColumnGap);
            qreal x[4];
            qreal x1 = x0;
            for (int c = 0; c < 4; ++c) {
                x[c] = x1;
                x1 += kChartWidths[c] * width;
            }
            const auto cell = [&](int c, qreal y, const QString& text, Qt::Alignment align) {
                p_.drawText(QRectF(x[c], y, kChartWidths[c] * width - pt(2), rowHeight),
                            align | Qt::AlignVCenter, text);
            };
            // Two heading lines: the decimal equivalents over their inch and mm columns.
            p_.setPen(Qt::black);
            p_.setFont(bold);
            cell(0, top, qs(chart.sizeHeading), Qt::AlignLeft);
            p_.drawText(QRectF(x[1], top, (kChartWidths[1] + kChartWidths[2]) * width, rowHeight),
                        Qt::AlignLeft | Qt::AlignVCenter, qs(chart.decimalHeading));
            cell(3, top, qs(chart.tapHeading), Qt::AlignLeft);
            cell(1, top + rowHeight, QStringLiteral("in"), Qt::AlignLeft);
            cell(2, top + rowHeight, QStringLiteral("mm"), Qt::AlignLeft);
            const qreal body = top + 2 * rowHeight + pt(2);
            p_.setPen(QPen(Qt::black, pt(0.5)));
            p_.drawLine(QPointF(x0, body - pt(1)), QPointF(x0 + width, body - pt(1)));
            p_.setFont(font);
            const std::size_t first = std::size_t(col) * perColumn;
            for (std::size_t i = 0; i < perColumn && first + i < chart.rows.size(); ++i) {
                const auto& r = chart.rows[first + i];
                const qreal y = body + qreal(i) * rowHeight;
                // A thin grey rule every three rows guides the eye along a line.
                if (i % 3 == 0 && i > 0) {
                    p_.setPen(QPen(QColor(176, 176, 176), pt(0.3)));
                    p_.drawLine(QPointF(x0, y), QPointF(x0 + width, y));
                }
                p_.setPen(Qt::black);
                cell(0, y, qs(r.size), Qt::AlignLeft);
                cell(1, y, qs(r.inch), Qt::AlignLeft);
                cell(2, y, qs(r.mm), Qt::AlignLeft);
                cell(3, y, qs(r.tap), Qt::AlignLeft);
            }
        }
        p_.restore();
    }

    static constexpr qreal kGap = pt(9);
    static constexpr qreal kColumnGap = pt(14);

    QPainter& p_;
    QSizeF area_;
    QWidget* page_;
    Content c_;
    std::map<qreal, qreal> heights_;
};

bool paintSheet(QPainter& p, const QRectF& paintRect, qreal dpi, QWidget* page,
                const QString& title) {
    p.save();
    p.translate(paintRect.topLeft());
    const qreal scale = dpi / kUnitsPerInch;
    p.scale(scale, scale);
    const QSizeF area = paintRect.size() / scale;
    p.fillRect(QRectF(QPointF(0, 0), area), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    SheetPainter sheet(p, area, page, contentOf(page, title));
    const bool fits = sheet.paint();
    p.restore();
    return fits;
}

PrintDialog& printDialog() {
    static PrintDialog dialog = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog d(&printer, parent);
        return d.exec() == QDialog::Accepted;
    };
    return dialog;
}

} // namespace

QPageSize defaultPageSize() {
    const QLocale::Country country = QLocale::system().territory();
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ||
                        country == QLocale::Canada || country == QLocale::Mexico;
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

bool writePagePdf(const QString& file, QWidget* page, const QString& title, QString* error) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&out);
        pdf.setResolution(int(kUnitsPerInch));
        pdf.setPageLayout(QPageLayout(defaultPageSize(), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Tolvane - Kestrix"));
        QPainter p(&pdf);
        if (!p.isActive()) {
            out.cancelWriting();
            *error = QStringLiteral("the PDF could not be started");
            return false;
        }
        const QRectF area(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
        paintSheet(p, area, pdf.resolution(), page, title);
        p.end();
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

void setPrintDialog(PrintDialog dialog) {
    printDialog() = std::move(dialog);
}

bool printShownPage(QWidget* window, ui::TabControl* tabs) {
    const int index = tabs->currentIndex();
    QWidget* page = tabs->page(index);
    if (page == nullptr)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(tabs->tabText(index));
    printer.setCreator(QStringLiteral("Tolvane - Kestrix"));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    if (!printDialog()(printer, window))
        return false;
    // One sheet, whatever range or copies the dialog offered.
    QPainter p;
    if (!p.begin(&printer)) {
        ui::showMessage(window, QStringLiteral("The page could not be printed: the printer "
                                               "\"%1\" did not start.")
                                    .arg(printer.printerName().isEmpty() ? printer.outputFileName()
                                                                         : printer.printerName()));
        return false;
    }
    const int dpi = printer.resolution();
    const QRectF area(QPointF(0, 0), printer.pageLayout().paintRectPixels(dpi).size());
    paintSheet(p, area, dpi, page, tabs->tabText(index));
    return p.end();
}

void installPrinting(QWidget* window, ui::TabControl* tabs, std::function<void()> ensurePages) {
    auto* shortcut = new QShortcut(QKeySequence::Print, window);
    shortcut->setObjectName(QStringLiteral("ShortcutPrint"));
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [window, tabs, ensurePages = std::move(ensurePages)] {
                         ensurePages();
                         printShownPage(window, tabs);
                     });
}

} // namespace tk::app
