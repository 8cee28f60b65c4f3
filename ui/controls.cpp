/*
 * Adds behaviour to stock Qt widgets by parenting a small QObject to each one that filters the
 * widget's events, and provides a Fusion-based proxy style with a dark focus mark. Each public
 * attach function goes through attachOnce, which names the behaviour so a repeated call finds it
 * and does nothing; being a child, the behaviour is deleted with its widget. ValueField and
 * SelectableResult re-send a double click to their widget under a busy_ flag, then widen the
 * resulting selection. EnterPresses turns Return and Enter into a synthetic Space press and
 * release. drawFocusMark is shared by the style and by controls that paint themselves.
 */
#include "ui/controls.h"

#include "number/numberspan.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOption>

#include <string_view>
#include <utility>

namespace tk::ui {

namespace {

// Dark on the light grey and on white; never the faint highlight tint.
constexpr QColor kFocusColor{0, 0, 0};

// Matches the platform's Copy binding, not only Ctrl+C, so an empty-selection Copy can be caught
// before QLineEdit handles it.
bool isCopyKey(QEvent* event) {
    return event->type() == QEvent::KeyPress &&
           static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
}

class ValueField final : public QObject {
public:
    explicit ValueField(QLineEdit* field) : QObject(field), field_(field) {
        field->setDragEnabled(true);
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            // The busy_ check lets the event re-sent below pass this filter untouched instead of
            // recursing into it.
            if (busy_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            // The box selects a word (and arms its triple click); the value is the whole text.
            busy_ = true;
            // Runs QLineEdit's own double-click handling first, so its word selection and
            // triple-click timing still happen; selectAll then widens the selection to the whole
            // value.
            QCoreApplication::sendEvent(field_, event);
            busy_ = false;
            field_->selectAll();
            return true;
        case QEvent::KeyPress:
            // With a selection, QLineEdit's own Copy runs; only an empty selection copies the
            // whole text.
            if (!isCopyKey(event) || field_->hasSelectedText())
                return false;
            copyWhole();
            return true;
        case QEvent::ContextMenu: {
            // The caller owns the returned menu; WA_DeleteOnClose below frees it once it closes.
            QMenu* menu = field_->createStandardContextMenu();
            // Copy is re-targeted only when nothing is selected and there is text to copy;
            // otherwise the standard entry keeps its usual behaviour.
            if (!field_->hasSelectedText() && !field_->text().isEmpty()) {
                const auto actions = menu->actions();
                for (QAction* action : actions) {
                    // The box's own Copy, named as the box names it (shortcut after a tab).
                    if (action->text().section(QLatin1Char('\t'), 0, 0) != QLineEdit::tr("&Copy"))
                        continue;
                    // Dropping the action's existing connections means triggering it runs
                    // copyWhole alone.
                    action->disconnect();
                    action->setEnabled(true);
                    connect(action, &QAction::triggered, this, &ValueField::copyWhole);
                }
            }
            // Entries the field's page adds (copying the whole size).
            bool separated = false;
            const auto own = field_->actions();
            for (QAction* action : own) {
                // Only actions flagged with kxFieldMenu are appended; other actions on the field
                // stay out of the menu.
                if (!action->property("kxFieldMenu").toBool())
                    continue;
                // std::exchange returns false only for the first flagged action, so one separator
                // precedes the group and none appears without flagged actions.
                if (!std::exchange(separated, true))
                    menu->addSeparator();
                // QMenu::addAction does not take ownership, so the field's actions outlive the
                // deleted menu.
                menu->addAction(action);
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        default:
            return false;
        }
    }

private:
    void copyWhole() {
        // Fields whose echo mode is not Normal, and empty fields, leave the clipboard unchanged.
        if (field_->echoMode() == QLineEdit::Normal && !field_->text().isEmpty())
            QGuiApplication::clipboard()->setText(field_->text());
    }

    QLineEdit* field_;
    bool busy_ = false;
};

class SelectableResult final : public QObject {
public:
    explicit SelectableResult(QLabel* label) : QObject(label), label_(label) {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Every context menu on the caption is replaced by the one showMenu builds.
        if (event->type() == QEvent::ContextMenu) {
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (event->type() != QEvent::MouseButtonDblClick || busy_ ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        busy_ = true;
        // The label's own double click selects a word first; widenToNumber then grows that word.
        QCoreApplication::sendEvent(label_, event);
        busy_ = false;
        widenToNumber();
        return true;
    }

private:
    // Copy takes the selection, or with nothing selected the caption's number.
    void showMenu(const QPoint& at) {
        QString value = label_->selectedText();
        if (value.isEmpty()) {
            // An optional minus, optional digits, an optional point and at least one digit. In
            // "converts to .94 mm" the first match is ".94". Text without digits captures nothing,
            // which leaves Copy disabled.
            static const QRegularExpression number(QStringLiteral("-?[0-9]*\\.?[0-9]+"));
            value = number.match(label_->text()).captured();
        }
        auto* menu = new QMenu(label_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The lambda copies value, so Copy puts on the clipboard the text chosen when the menu
        // opened.
        QAction* copy = menu->addAction(QLineEdit::tr("&Copy"), menu,
                                        [value] { QGuiApplication::clipboard()->setText(value); });
        copy->setEnabled(!value.isEmpty());
        menu->addAction(QLineEdit::tr("Select All"), label_,
                        [this] { label_->setSelection(0, int(label_->text().size())); });
        menu->popup(at);
    }

    // The caption selects a word, and its point ends a word: ".94" would give "94".
    void widenToNumber() {
        const int start = label_->selectionStart();
        // A negative start means nothing is selected. Offsets are only matched against text() for
        // captions that are not rich text.
        if (start < 0 || label_->textFormat() == Qt::RichText)
            return;
        const QString text = label_->text();
        // The text is viewed as UTF-16 without a copy and numberAround is given the selected
        // word's start and end. In "converts to .94 mm", a click on "94" gives 13 and 15, and a
        // returned span of 12..15 would select ".94". With no span the word selection stays.
        const auto span = number::numberAround(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                std::size_t(text.size())),
            std::size_t(start), std::size_t(start + label_->selectedText().size()));
        if (span)
            label_->setSelection(int(span->start), int(span->end - span->start));
    }

    QLabel* label_;
    bool busy_ = false;
};

class EnterPresses final : public QObject {
public:
    explicit EnterPresses(QPushButton* button) : QObject(button), button_(button) {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift, Ctrl or Alt with Return passes through; only the keypad flag is ignored, so
        // keypad Enter counts.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // A default button (in a dialog) takes Enter itself.
        if (button_->autoDefault() || button_->isDefault())
            return false;
        // Space presses on the key's press and clicks on its release.
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                        key->isAutoRepeat());
        // The synthetic key goes straight to the button with the auto-repeat flag kept. Returning
        // true keeps the original Return from reaching the button or its parents.
        QCoreApplication::sendEvent(button_, &space);
        return true;
    }

private:
    QPushButton* button_;
};

class FocusStyle final : public QProxyStyle {
public:
    // Proxies the built-in Fusion style by name, so everything not overridden is drawn as Fusion
    // draws it.
    FocusStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameFocusRect) {
            // Every focus rectangle the base style asks for is replaced by the dotted mark.
            drawFocusMark(*painter, option->rect);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // Drawn after the panel so it lies on top, one pixel inside the panel edge, and only on
        // focused, enabled line edits.
        if (element == PE_PanelLineEdit && (option->state & State_HasFocus) &&
            (option->state & State_Enabled))
            drawFrame(*painter, option->rect.adjusted(1, 1, -1, -1));
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Combo boxes get the same solid inner frame, drawn after the whole control.
        if (control == CC_ComboBox && (option->state & State_HasFocus))
            drawFrame(*painter, option->rect.adjusted(1, 1, -1, -1));
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        // Fusion marks a focused button only by a faint tint of its outline.
        if (element == CE_PushButton && (option->state & State_HasFocus))
            drawFocusMark(*painter, subElementRect(SE_PushButtonFocusRect, option, widget));
    }

private:
    // Solid counterpart of drawFocusMark; save and restore leave the caller's pen, brush and hints
    // unchanged.
    static void drawFrame(QPainter& painter, const QRect& rect) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(kFocusColor, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1-pixel pen without antialiasing draws one pixel past width and height, so shrinking
        // by one keeps the outline inside: a 10×10 rect is outlined from 0 to 9.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
};

// Gives `widget` its behaviour once: a second call finds the first by its object name.
template <typename Behaviour, typename Widget> void attachOnce(Widget* widget, const char* name) {
    const QObject* host = widget;
    // Only direct children are searched, because the behaviour is parented directly to the widget.
    if (host->findChild<QObject*>(QLatin1StringView(name), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    // The constructor parents the behaviour to the widget and installs its event filter.
    auto* behaviour = new Behaviour(widget);
    behaviour->setObjectName(QLatin1StringView(name));
}

} // namespace

void makeValueField(QLineEdit* field) {
    attachOnce<ValueField>(field, "valueField");
}

void makeSelectableResult(QLabel* label) {
    // Mouse only: a caption never enters the keyboard's focus order.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    attachOnce<SelectableResult>(label, "selectableResult");
}

void pressOnEnter(QPushButton* button) {
    attachOnce<EnterPresses>(button, "enterPresses");
}

void pressOnEnterBelow(QWidget* root) {
    // findChildren is recursive, so nested buttons are included. Root itself and buttons added
    // later are not.
    const auto buttons = root->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        pressOnEnter(button);
}

QStyle* createStyle() {
    // The style is returned without a parent; applyLook hands it to QApplication::setStyle, which
    // takes ownership.
    return new FocusStyle;
}

void drawFocusMark(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(kFocusColor, 1);
    // A dash pattern of one on, one off at 1-pixel width gives the dotted look.
    pen.setDashPattern({1, 1});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace tk::ui
