#pragma once
// The program's one window: the banner, the web link, "EXIT" and the nine-page tab control.

#include <QStringList>
#include <QWidget>

#include <memory>

class QAction;

namespace Ui {
class FormMainTolvane_Kestrix;
}

namespace tk::refdata {
class ReferenceData;
}

namespace tk::ui {
class TabControl;
}

namespace tk::app {

class SizeFinder;

class FormMainTolvane_Kestrix final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormMainTolvane_Kestrix)
public:
    // Reads the reference database from the current working directory, builds the nine pages
    // and runs Form_Load. Problems with the database are shown once the window first appears.
    explicit FormMainTolvane_Kestrix(QWidget* parent = nullptr);
    ~FormMainTolvane_Kestrix() override;

    ui::TabControl* tabs() const;
    // The size finder over the window (Ctrl+F).
    SizeFinder* sizeFinder() const { return finder_; }
    const refdata::ReferenceData* referenceData() const { return data_.get(); }
    // What went wrong reading the database at start-up; empty when all is well.
    QStringList startupErrors() const;

    // The first page is built with the window, the other look-up pages when their tab is
    // first shown or right after the first paint; this builds any still missing now.
    void ensurePages();

public slots:
    // "EXIT": closes the window and ends the program with exit code 0, asking nothing.
    void CommandExit_Click();
    // Ctrl+Shift+C: what the page on show shows (its sizes, a calculator's inputs and results)
    // as a table on the clipboard, in text and HTML, confirmed by a short note; the thread card
    // instead while the finder shows one.
    void copyShownSize();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPages();
    void Form_Load();
    void buildPage(QWidget* holder);
    void reportStartupErrors();
    // The size finder in the context menu of each look-up field below `root`, beside "Copy Size
    // as Table", so that it can be found without knowing its key.
    void addFinderToFieldMenus(QWidget* root);

    std::unique_ptr<refdata::ReferenceData> data_;
    std::unique_ptr<Ui::FormMainTolvane_Kestrix> ui_;
    struct Pages;
    std::unique_ptr<Pages> pages_;
    SizeFinder* finder_ = nullptr;
    QAction* findEntry_ = nullptr;
    bool shown_ = false;
};

} // namespace tk::app
