#pragma once
// The real window as the window tests open it: started from a scratch folder that holds a copy
// of a database, the program's messages recorded instead of shown in a box.

#include "app/formmain.h"
#include "ui/tabcontrol.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>

class QTemporaryDir;

namespace fixture {

// Receives what the desktop would hand to a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Mixed into a window test class beside QObject; its helpers work on window_.
class WindowFixture {
protected:
    // Copies `database` into `folder` under the name the program looks for.
    static bool copyDatabase(const QString& database, const QTemporaryDir& folder);

    // The program's messages go to messages_ (emptied first) until stopRecordingMessages().
    void recordMessages();
    static void stopRecordingMessages();

    // Starts the window in `folder` and waits until it is shown, and active unless a start-up
    // message box holds the focus.
    void openWindow(const QString& folder);
    // The same, with every page built at once rather than on its first showing.
    void openWindowWithEveryPage(const QString& folder);

    // The control named `name`; a warning, and nullptr, when the window has none.
    template <typename T = QWidget> T* child(const QString& name) const {
        T* found = window_->findChild<T*>(name);
        if (!found)
            qWarning("no control named %s", qPrintable(name));
        return found;
    }
    tk::ui::TabControl* tabs() const { return window_->tabs(); }
    // Shows the tab whose page holds `control`.
    void showPageOf(const QWidget* control);

    QStringList messages_;
    std::unique_ptr<tk::app::FormMainTolvane_Kestrix> window_;
};

} // namespace fixture
