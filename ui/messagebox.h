#pragma once
// Every message the window shows: one modal box with the application title and an OK button.
// Tests can take the box's place through one handler.

#include <QString>

#include <functional>

class QWidget;

namespace tk::ui {

// The application title as shown on the boxes.
QString appTitle();

// An input error of a calculator: the message as its only text, no icon. A failure report of
// the window (database problems, the web page that cannot be opened) carries a warning icon.
enum class MessageKind { InputError, Failure };

using MessageHandler = std::function<void(QWidget* parent, const QString& text)>;

// Shows `text` in a modal box over `parent`'s window and returns when it is closed.
void showMessage(QWidget* parent, const QString& text, MessageKind kind = MessageKind::Failure);
inline void showInputError(QWidget* parent, const QString& text) {
    showMessage(parent, text, MessageKind::InputError);
}

// Replaces the box; an empty handler restores it. Returns the handler in place before.
MessageHandler setMessageHandler(MessageHandler handler);

} // namespace tk::ui
