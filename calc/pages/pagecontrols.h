#pragma once
// What the three calculator pages share: the controls that show a calculator's fields, checked
// once by their objectNames, their texts read by name for the core's actions, and what an
// action answers carried out (its writes, or its message).

#include "actions/actions.h"
#include "answer/answer.h"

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
void deliver(QWidget* page, const Answer& answer);
} // namespace detail

template <typename Field> class PageControls final {
public:
    template <std::size_t N>
    PageControls(QWidget* page, const std::array<std::string_view, N>& names)
        : page_(page), names_(names), controls_(detail::findControls(page, names)) {}

    // The current texts of the boxes (or labels) by name, as the core's actions read them.
    actions::ReadBox reader() const {
        return [this](std::string_view name) {
            for (std::size_t i = 0; i < names_.size(); ++i) {
                if (names_[i] == name)
                    return detail::textOf(controls_[i]);
            }
            return std::string();
        };
    }

    // Writes on success; otherwise the input-error box and nothing written.
    void deliver(const Answer& answer) const { detail::deliver(page_, answer); }

private:
    QWidget* page_;
    std::span<const std::string_view> names_;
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
