/*
 * Shows messages either through a replaceable handler or in a modal QMessageBox titled with the
 * program's title. The handler lives in a function-local static. setMessageHandler swaps it and
 * returns the previous one so a caller can restore it. While the handler is empty, the box is
 * shown.
 */
#include "ui/messagebox.h"

#include "ui/title.h"

#include <QMessageBox>
#include <QWidget>

namespace tk::ui {

namespace {

MessageHandler& handlerSlot() {
    static MessageHandler handler;
    return handler;
}

void showBox(QWidget* parent, const QString& text, MessageKind kind) {
    // The box belongs to the parent's top-level window; a null parent gives a box without an
    // owner.
    QWidget* owner = parent ? parent->window() : nullptr;
    // Input errors show no icon; every other kind shows the warning icon.
    const bool input = kind == MessageKind::InputError;
    QMessageBox box(input ? QMessageBox::NoIcon : QMessageBox::Warning, appTitle(), text,
                    QMessageBox::Ok, owner);
    box.setObjectName(input ? QStringLiteral("InputErrorBox") : QStringLiteral("MessageBox"));
    // Application-modal: no other procedure runs while the box is up.
    box.setWindowModality(Qt::ApplicationModal);
    // Plain text keeps message content from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

QString appTitle() {
    return QString::fromUtf8(kAppTitle.data(), qsizetype(kAppTitle.size()));
}

void showMessage(QWidget* parent, const QString& text, MessageKind kind) {
    if (const MessageHandler& handler = handlerSlot())
        handler(parent, text);
    else
        showBox(parent, text, kind);
}

MessageHandler setMessageHandler(MessageHandler handler) {
    // Moving out of the slot and then assigning leaves exactly the new handler installed and hands
    // the old one back.
    MessageHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

} // namespace tk::ui
