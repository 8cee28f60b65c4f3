// A Qt generic plugin that watches a program start: the first message box shown ends the
// process with its text on stderr (exit code 3); otherwise, shortly after the first paint of a
// window, the program quits normally and "painted" is written on stdout.

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class StartProbe final : public QObject {
public:
    StartProbe() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                std::fprintf(stderr, "message: %s\n", qPrintable(box->text()));
                std::fflush(stderr);
                // The box runs its own event loop; nothing after it matters here.
                std::_Exit(3);
            }
        } else if (event->type() == QEvent::Paint && !painted_) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                painted_ = true;
                // The start-up report is queued when the window is shown; leave it time to
                // appear before calling the start clean.
                QTimer::singleShot(300, [title = widget->windowTitle()] {
                    std::printf("painted: %s\n", qPrintable(title));
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
        }
        return false;
    }

private:
    bool painted_ = false;
};

} // namespace

class StartProbePlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "startprobe.json")
public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare(QLatin1String("kestrixstartprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new StartProbe;
    }
};

#include "startprobe.moc"
