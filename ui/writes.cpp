#include "ui/writes.h"

#include "ui/messagebox.h"
#include "ui/tabcontrol.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace tk::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void select(QWidget* control, int index) {
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->setCurrentIndex(index);
        // A size typed into an editable list gives way to the item, as a pick does.
        if (index >= 0 && list->isEditable() && list->currentText() != list->itemText(index))
            list->setEditText(list->itemText(index));
    } else if (auto* option = qobject_cast<QAbstractButton*>(control)) {
        option->setChecked(true);
    } else if (auto* grid = qobject_cast<QAbstractItemView*>(control)) {
        if (grid->model() == nullptr)
            return;
        const QModelIndex cell = grid->model()->index(index, 0);
        grid->setCurrentIndex(cell);
        grid->scrollTo(cell, QAbstractItemView::PositionAtCenter);
    } else if (auto* tabs = qobject_cast<TabControl*>(control)) {
        tabs->setCurrentIndex(index);
    }
}

} // namespace

bool applyWrite(QWidget* root, const ControlWrite& write) {
    const QString name = qs(write.control);
    QWidget* control = root->objectName() == name ? root : root->findChild<QWidget*>(name);
    if (control == nullptr)
        return false;
    using P = ControlWrite::Property;
    switch (write.property) {
    case P::Text:
        if (auto* box = qobject_cast<QLineEdit*>(control))
            box->setText(qs(write.text));
        else if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(qs(write.text));
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            text->setPlainText(qs(write.text));
        break;
    case P::Visible:
        control->setVisible(write.flag);
        break;
    case P::Enabled:
        control->setEnabled(write.flag);
        break;
    case P::Selection:
        select(control, write.index);
        break;
    }
    return true;
}

void applyAnswer(QWidget* root, const Answer& answer) {
    if (!answer.ok()) {
        showInputError(root, qs(answer.message));
        return;
    }
    for (const ControlWrite& write : answer.writes)
        applyWrite(root, write);
}

} // namespace tk::ui
