#include "windowfixture.h"

#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace fixture {

bool WindowFixture::copyDatabase(const QString& database, const QTemporaryDir& folder) {
    return folder.isValid() &&
           QFile::copy(database, folder.filePath(QStringLiteral("Tolvane-Kestrix.mdb")));
}

void WindowFixture::recordMessages() {
    messages_.clear();
    tk::ui::setMessageHandler([this](QWidget*, const QString& text) { messages_.append(text); });
}

void WindowFixture::stopRecordingMessages() {
    tk::ui::setMessageHandler({});
}

void WindowFixture::openWindow(const QString& folder) {
    QVERIFY(QDir::setCurrent(folder));
    window_ = std::make_unique<tk::app::FormMainTolvane_Kestrix>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCoreApplication::processEvents(); // the start-up report, if any
    if (!QApplication::activeModalWidget()) {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
}

void WindowFixture::openWindowWithEveryPage(const QString& folder) {
    openWindow(folder);
    if (window_)
        window_->ensurePages();
}

void WindowFixture::showPageOf(const QWidget* control) {
    for (int i = 0; i < tabs()->count(); ++i) {
        if (tabs()->page(i)->isAncestorOf(control)) {
            tabs()->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace fixture
