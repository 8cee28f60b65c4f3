/*
 * Gives screen readers interfaces for combo boxes and SVG widgets through a factory that Qt's
 * accessibility layer consults by class name. installAccessibleInterfaces registers
 * createInterface once. After that, each query whose key is QComboBox or QSvgWidget gets
 * SizeListAccessible or a Graphic-role QAccessibleWidget. Any other key gets null, so Qt uses its
 * own interface. SizeListAccessible reports the popup view as child 0 and, on editable lists, the
 * line edit as child 1, and falls back to the shown text when the list has no name.
 */
#include "ui/accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace tk::ui {

namespace {

// A size list: its name is the list's accessible name ("Screw size"), its value the picked
// size; the drop-down and, on editable lists, the text field are its children.
class SizeListAccessible final : public QAccessibleWidget {
public:
    explicit SizeListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    // Index 1 exists exactly when lineEdit() is non-null, and child() and indexOfChild() keep to
    // the same numbering.
    int childCount() const override { return list()->lineEdit() != nullptr ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->lineEdit() != nullptr)
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr || child->object() == nullptr)
            return -1;
        if (child->object() == list()->view())
            return 0;
        if (list()->lineEdit() != nullptr && child->object() == list()->lineEdit())
            return 1;
        return -1;
    }
    // Only the text field is hit-tested. Points elsewhere on the list return null, so the list
    // itself is the target. x and y are screen coordinates, hence mapFromGlobal.
    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* text = list()->lineEdit();
        if (text != nullptr && text->rect().contains(text->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const QString name = QAccessibleWidget::text(t);
            // An unnamed list falls back to its value, so it never reports an empty name.
            return name.isEmpty() ? value() : name;
        }
        case QAccessible::Value:
            return value();
        case QAccessible::Accelerator:
            // Reports the Down key as the list's accelerator, spelled as the platform spells it.
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        // Both action names toggle the popup: a visible view is closed, a hidden one opened.
        // Unknown names do nothing.
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // widget() is the QComboBox given to the constructor, so the static_cast holds.
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
    QString value() const {
        return list()->lineEdit() != nullptr ? list()->lineEdit()->text() : list()->currentText();
    }
};

QAccessibleInterface* createInterface(const QString& key, QObject* object) {
    if (key == QLatin1String("QComboBox")) {
        // qobject_cast guards against an object that is not a QComboBox; the factory then returns
        // null.
        if (auto* list = qobject_cast<QComboBox*>(object))
            return new SizeListAccessible(list);
    }
    // A drawing, described by its accessible name and description.
    if (key == QLatin1String("QSvgWidget") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    // The function-local static is initialised by a comma expression, so installFactory runs once
    // per process however often this is called, and C++11 makes that initialisation thread-safe.
    static const bool installed = (QAccessible::installFactory(&createInterface), true);
    Q_UNUSED(installed);
}

} // namespace tk::ui
