#pragma once
// Working a calculator page as a user does: typing into boxes, pressing buttons, and reading
// the input-error box that a press may raise.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <map>

namespace pagetest {

// What a modal box showed before it was closed.
struct SeenBox {
    QString title;
    QString text;
    QStringList buttons;
    bool okOnly = false;
    bool noIcon = false;
    bool appModal = false;
};

// While alive, closes every modal box as soon as it is up and records what it showed, so a
// press that opens a box returns and an unexpected box cannot hang a test.
class ModalWatcher final {
public:
    ModalWatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }
    QList<SeenBox> seen;

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        SeenBox s;
        s.title = modal->windowTitle();
        s.appModal = modal->windowModality() == Qt::ApplicationModal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            s.text = box->text();
            for (QAbstractButton* b : box->buttons())
                s.buttons << b->text();
            s.okOnly = box->buttons().size() == 1 && box->button(QMessageBox::Ok) != nullptr;
            s.noIcon = box->icon() == QMessageBox::NoIcon;
        }
        seen << s;
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::Ok))
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        else
            modal->close();
    }
    QTimer timer_;
};

template <typename W> W* control(QWidget* page, const char* name) {
    W* w = page->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

inline QLineEdit* box(QWidget* page, const char* name) {
    return control<QLineEdit>(page, name);
}
inline QLabel* label(QWidget* page, const char* name) {
    return control<QLabel>(page, name);
}

// Clears the box the way a user does and types `text`.
inline void typeInto(QWidget* page, const char* name, const QString& text) {
    QLineEdit* e = box(page, name);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

inline void press(QWidget* page, const char* name) {
    QTest::mouseClick(control<QPushButton>(page, name), Qt::LeftButton);
}

// Clicks the option button on its round indicator.
inline void choose(QWidget* page, const char* name) {
    QRadioButton* b = control<QRadioButton>(page, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(7, b->height() / 2));
}

// Every text, caption, visibility and enabled state on the page, to compare before and after.
inline std::map<QString, QString> snapshot(QWidget* page) {
    std::map<QString, QString> all;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        QString state = QStringLiteral("%1%2").arg(w->isVisibleTo(page)).arg(w->isEnabled());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            state += e->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            state += l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            state += QString::number(b->isChecked());
        all[w->objectName()] = state;
    }
    return all;
}

// Presses `button` and checks that exactly one input-error box with `message` came up and
// that nothing on the page changed.
inline void expectInputError(QWidget* page, const char* button, const QString& message) {
    const auto before = snapshot(page);
    ModalWatcher watcher;
    press(page, button);
    QCOMPARE(watcher.seen.size(), 1);
    const SeenBox& s = watcher.seen.front();
    QCOMPARE(s.title, QStringLiteral("Tolvane Fastener Kestrix"));
    QCOMPARE(s.text, message);
    QVERIFY2(s.okOnly, qPrintable(s.buttons.join(QLatin1Char(','))));
    QVERIFY(s.noIcon);
    QVERIFY(s.appModal);
    QVERIFY(snapshot(page) == before);
}

// Every control can be named by a screen reader: its caption, or a name given for it.
inline void expectAccessibleNames(QWidget* page) {
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(a, qPrintable(w->objectName()));
        const QString said = a->text(QAccessible::Name) + a->text(QAccessible::Description);
        QVERIFY2(!said.trimmed().isEmpty(), qPrintable(w->objectName()));
    }
}

// The focus chain from `first`, keeping only the named controls.
inline QStringList focusOrder(QWidget* first, const QStringList& names) {
    QStringList order;
    QWidget* w = first;
    do {
        if (names.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != first);
    return order;
}

} // namespace pagetest
