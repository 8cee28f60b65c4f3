#pragma once
// The size finder over the window (Ctrl+F): a size typed once in any notation is selected in
// every size list that holds it, through the list's own Click, and in the drill grid; the
// finder says where it was found and goes to the first of those pages; a thread (or a size with
// a standard thread) shows its card under the result. Escape closes it.
// What a text means and where it stands is the look-up core's (refdata/core/sizefinder.h);
// this class reads the lists and the grid as they are and makes the selections.

#include "answer/answer.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class SizeFinder;
}

namespace tk::ui {
class TabControl;
}

namespace tk::app {

class SizeFinder final : public QFrame {
    Q_OBJECT
public:
    // Lies over `window` without taking part in its layout; `ensurePages` builds any page not
    // built yet, so that every list can be searched.
    SizeFinder(QWidget* window, ui::TabControl* tabs, std::function<void()> ensurePages);
    ~SizeFinder() override;

    QLineEdit* box() const;
    QLabel* result() const;
    // The thread card on show as the clipboard takes it (a row a line: name, value, unit and
    // source between tabs, and the same rows as HTML); empty when the finder shows no card.
    Copy cardCopy() const;

public slots:
    // Shows the finder with its box focused and its text selected.
    void open();
    // Hides it and gives the focus back to where it was.
    void close();
    // Enter in the box: selects the size wherever it is held.
    void TextFindSize_Enter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    std::unique_ptr<Ui::SizeFinder> ui_;
    ui::TabControl* tabs_;
    std::function<void()> ensurePages_;
    int width_ = 0;
    std::string found_; // the text of the last find, whose card is on show
    QWidget* focusBefore_ = nullptr;
};

} // namespace tk::app
