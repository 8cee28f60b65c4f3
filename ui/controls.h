#pragma once
// How the window's controls behave where a desktop user expects more than the toolkit gives:
// values copied whole, results selectable, Enter pressing a button, and a visible focus.

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class QStyle;
class QWidget;

namespace tk::ui {

// A box that shows a value (".037"): a double click selects the whole value, not the digits
// after its point; Copy (keys or context menu) with nothing selected copies the whole value;
// the selection can be dragged out. Actions of the field with the property "kxFieldMenu" set
// follow the box's own entries in its context menu.
void makeValueField(QLineEdit* field);

// A result caption ("converts to .94 mm"): selectable with the mouse and copyable; a double
// click on its number selects the number with its point and sign. It takes no keyboard focus.
void makeSelectableResult(QLabel* label);

// Return and keypad Enter press the focused button as Space does.
void pressOnEnter(QPushButton* button);
// The same for every push button below `root`.
void pressOnEnterBelow(QWidget* root);

// Fusion with a focus mark that stays clear on the light grey at any scale: a dark dotted
// rectangle on buttons, options, tabs and list cells, a dark frame inside boxes and lists.
QStyle* createStyle();

// The focus mark drawn by controls that paint themselves (the tab control's tabs).
void drawFocusMark(QPainter& painter, const QRect& rect);

} // namespace tk::ui
