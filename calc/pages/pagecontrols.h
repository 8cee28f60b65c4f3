#pragma once
// What the three calculator pages share: the controls that show a calculator's fields, found
// once by their objectNames, reading their texts for the calculator and carrying out its
// outcome (its writes, or its message).

#include "calc/core/runner.h"

#include <QString>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace tk::calc {

// The first of `names` that no descendant of `page` carries; empty when all are there.
QString missingControl(const QWidget* page, std::span<const std::string_view> names);

namespace detail {
// The named descendants of `page`, in the order of `names`; a missing one stops the program at
// once with its name, as a page that lacks a control cannot work.
std::vector<QWidget*> findControls(QWidget* page, std::span<const std::string_view> names);
std::string textOf(const QWidget* control);
void apply(QWidget* control, Property property, const std::string& text, bool flag);
void showError(QWidget* page, const std::string& message);
} // namespace detail

template <typename Field> class PageControls final {
public:
    template <std::size_t N>
    PageControls(QWidget* page, const std::array<std::string_view, N>& names)
        : page_(page), controls_(detail::findControls(page, names)) {}

    // The current texts of boxes (or labels), as the calculator reads them.
    ReadText<Field> reader() const {
        return [this](Field f) { return detail::textOf(control(f)); };
    }

    void apply(const std::vector<Write<Field>>& writes) const {
        for (const Write<Field>& w : writes)
            detail::apply(control(w.field), w.property, w.text, w.flag);
    }
    // Writes on success; otherwise the input-error box and nothing written.
    void deliver(const Outcome<Field>& outcome) const {
        if (outcome.ok())
            apply(outcome.writes);
        else
            detail::showError(page_, outcome.error);
    }

private:
    QWidget* control(Field f) const { return controls_.at(static_cast<std::size_t>(f)); }

    QWidget* page_;
    std::vector<QWidget*> controls_;
};

// The design from the .ui file, pictures from the resources, boxes whose value is copied whole
// and buttons that Enter presses: what every page does after setupUi.
void preparePage(QWidget* page);

namespace detail {
void makeResultSelectable(QWidget* page, std::string_view name);
} // namespace detail

// The result captions of `fields` can be selected and copied with the mouse.
template <typename Field, std::size_t N>
void makeResultsSelectable(QWidget* page, const std::array<std::string_view, N>& names,
                           std::initializer_list<Field> fields) {
    for (const Field f : fields)
        detail::makeResultSelectable(page, names.at(static_cast<std::size_t>(f)));
}

} // namespace tk::calc
