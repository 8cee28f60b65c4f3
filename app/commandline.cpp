#include "app/commandline.h"

#include "app/formmain.h"
#include "app/printing.h"
#include "app/sizefinder.h"
#include "refdata/core/problem.h"
#include "refdata/core/sizefinder.h"
#include "refdata/referencedata.h"
#include "ui/design.h"
#include "ui/messagebox.h"
#include "ui/tabcontrol.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include <cstdio>
#include <cstring>

namespace tk::app {

namespace {

constexpr const char* kUsage =
    "Usage: tolvane-kestrix [--print-pdf FILE [--page N] [--size SIZE]]\n"
    "  Without options the window opens.\n"
    "  --print-pdf FILE  write the page as a one-sheet PDF to FILE and end, showing no window\n"
    "  --page N          the page by its tab, 1 to 9 in the tabs' order (default 1)\n"
    "  --size SIZE       choose SIZE on that page as the size finder (Ctrl+F) reads it\n";

void say(const QString& text) {
    std::fprintf(stderr, "tolvane-kestrix: %s\n", text.toLocal8Bit().constData());
}

int usageError(const QString& text) {
    say(text);
    std::fputs(kUsage, stderr);
    return 2;
}

struct Options {
    QString pdf;
    bool hasPdf = false;
    QString page;
    QString size;
    bool hasPage = false;
    bool hasSize = false;
};

// The lists of `page` and, where it shows it, the drill table, as the size finder reads them.
refdata::FindResult findOnPage(const QString& text, QWidget* page, const QString& caption) {
    std::vector<refdata::SizeList> lists;
    const auto combos = page->findChildren<QComboBox*>();
    for (const QComboBox* list : combos) {
        if (!ui::namesDataSource(list))
            continue;
        refdata::SizeList data{caption.toStdString(), 0, {}};
        for (int item = 0; item < list->count(); ++item)
            data.items.push_back(list->itemText(item).toStdString());
        lists.push_back(std::move(data));
    }
    refdata::DrillTable drills;
    auto* grid = page->findChild<QTableView*>(QStringLiteral("DataGrid1"));
    if (grid != nullptr && grid->model() != nullptr && grid->model()->columnCount() >= 2) {
        drills.page = caption.toStdString();
        const QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            drills.sizes.push_back(model->index(row, 0).data().toString().toStdString());
            drills.decimals.push_back(model->index(row, 1).data().toString().toStdString());
        }
    }
    return refdata::findSize(text.toStdString(), lists, drills);
}

int printPdf(const Options& options) {
    bool numeric = false;
    const int pageNumber = options.hasPage ? options.page.toInt(&numeric) : 1;
    if (options.hasPage && !numeric)
        return usageError(
            QStringLiteral("--page takes a tab's number, not \"%1\"").arg(options.page));

    // Messages a window would show in a box go to standard error.
    ui::setMessageHandler([](QWidget*, const QString& text) { say(text); });
    FormMainTolvane_Kestrix window;
    window.ensurePages();
    ui::TabControl* tabs = window.tabs();
    if (pageNumber < 1 || pageNumber > tabs->count()) {
        say(QStringLiteral("there is no page %1: the pages are numbered 1 to %2 in the tabs' order")
                .arg(pageNumber)
                .arg(tabs->count()));
        return 1;
    }
    const int index = pageNumber - 1;
    QWidget* page = tabs->page(index);
    const QString caption = tabs->tabText(index);
    if (!window.referenceData()->problems().empty())
        say(QStringLiteral("warning: ") +
            QString::fromStdString(refdata::startupReport(window.referenceData()->problems())));

    if (options.hasSize) {
        const refdata::FindResult found = findOnPage(options.size, page, caption);
        if (!found.found()) {
            const QString why = QString::fromStdString(found.message).simplified();
            say(QStringLiteral("no size list on page %1 (\"%2\") holds the size \"%3\"%4")
                    .arg(pageNumber)
                    .arg(caption, options.size, why.isEmpty() ? QString() : ": " + why));
            return 1;
        }
        // Chosen as the finder chooses: each list through its Click, the drive that holds it.
        window.sizeFinder()->box()->setText(options.size);
        window.sizeFinder()->TextFindSize_Enter();
    }
    tabs->setCurrentIndex(index);

    QString error;
    if (!writePagePdf(options.pdf, page, caption, &error)) {
        say(QStringLiteral("cannot write \"%1\": %2").arg(options.pdf, error));
        return 1;
    }
    return 0;
}

} // namespace

void preparePlatform(int argc, char* argv[]) {
    bool printing = false;
    for (int i = 1; i < argc; ++i) {
        printing = printing || std::strncmp(argv[i], "--print-pdf", 11) == 0;
        if (std::strcmp(argv[i], "-platform") == 0)
            return;
    }
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::optional<int> runCommandLine(const QStringList& arguments) {
    if (arguments.size() <= 1)
        return std::nullopt;
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        QString option = arguments[i];
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // "--option VALUE" or "--option=VALUE".
        QString value;
        bool hasValue = false;
        if (const qsizetype eq = option.indexOf(QLatin1Char('='));
            option.startsWith(u"--") && eq > 0) {
            value = option.mid(eq + 1);
            option.truncate(eq);
            hasValue = true;
        }
        QString* target = nullptr;
        bool* given = nullptr;
        if (option == QLatin1String("--print-pdf")) {
            target = &options.pdf;
            given = &options.hasPdf;
        } else if (option == QLatin1String("--page")) {
            target = &options.page;
            given = &options.hasPage;
        } else if (option == QLatin1String("--size")) {
            target = &options.size;
            given = &options.hasSize;
        } else {
            return usageError(QStringLiteral("unknown option \"%1\"").arg(arguments[i]));
        }
        if (*given)
            return usageError(QStringLiteral("%1 is given twice").arg(option));
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("%1 needs a value").arg(option));
            value = arguments[++i];
        }
        *target = value;
        *given = true;
    }
    if (!options.hasPdf)
        return usageError(QStringLiteral("--page and --size go with --print-pdf FILE"));
    if (options.pdf.isEmpty())
        return usageError(QStringLiteral("--print-pdf needs a file name"));
    return printPdf(options);
}

} // namespace tk::app
