#pragma once
// What the three calculator pages share: finding controls by objectName, reading box texts
// for the calculators, and carrying out a calculator's outcome (its writes, or its message).

#include "calc/core/calculators.h"

#include <QHash>
#include <QRadioButton>
#include <QString>

#include <vector>

class QColor;
class QGroupBox;
class QWidget;

namespace tk::calc {

class PageControls final {
public:
    // Indexes every named descendant of `page` once; the page's controls never change.
    explicit PageControls(QWidget* page);

    QWidget* find(std::string_view control) const;
    // The current text of a box (or label), as the calculators read it.
    std::string text(std::string_view control) const;
    ReadBox reader() const;

    void apply(const std::vector<Write>& writes) const;
    // Writes on success; otherwise the input-error box and nothing written.
    void deliver(const Outcome& outcome) const;

private:
    QWidget* page_;
    QHash<QString, QWidget*> byName_;
};

// The design from the .ui file, pictures from the resources: what every page does after setupUi.
void preparePage(QWidget* page);

// Colours a group box's caption without colouring the controls inside it.
void setCaptionColor(QGroupBox* box, const QColor& color);

// Runs `handler` of `page` only when `button` becomes selected, so choosing the option that is
// already chosen changes nothing.
template <typename Page, typename Handler>
void onSelected(QRadioButton* button, Page* page, Handler handler) {
    QObject::connect(button, &QRadioButton::toggled, page, [page, handler](bool on) {
        if (on)
            (page->*handler)();
    });
}

} // namespace tk::calc
