#include "trianglepage.h"

#include "calc/names/trianglenames.h"
#include "pagecontrols.h"
#include "ui/optionbuttons.h"
#include "ui_trianglepage.h"

#include <QRadioButton>

namespace tk::calc {

TrianglePage::TrianglePage(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TrianglePage>()) {
    ui_->setupUi(this);
    preparePage(this);
    makeResultsSelectable(this, kTriangleNames,
                          {TriangleField::aResult, TriangleField::bResult, TriangleField::cResult,
                           TriangleField::AResult, TriangleField::BResult,
                           TriangleField::AreaResult});
    controls_ = std::make_unique<PageControls<TriangleField>>(this, kTriangleNames);

    // Buttons (by the options table) and handlers in the order of TriangleMode.
    const auto buttons = detail::findControls(this, kTriangleOptions);
    for (std::size_t i = 0; i < modeButtons_.size(); ++i)
        modeButtons_[i] = static_cast<QRadioButton*>(buttons[i]);
    using Handler = void (TrianglePage::*)();
    static constexpr std::array<Handler, kTriangleModeCount> handlers = {
        &TrianglePage::OptRA_ab_Click,   &TrianglePage::OptRA_ac_Click,
        &TrianglePage::OptRA_bc_Click,   &TrianglePage::OptRA_Sa_A_Click,
        &TrianglePage::OptRA_Sa_B_Click, &TrianglePage::OptRA_Sb_A_Click,
        &TrianglePage::OptRA_Sb_B_Click, &TrianglePage::OptRA_Sc_A_Click,
        &TrianglePage::OptRA_Sc_B_Click};
    for (std::size_t i = 0; i < modeButtons_.size(); ++i)
        ui::onSelected(modeButtons_[i], this, handlers[i]);
    connect(ui_->CommandRightAng, &QPushButton::clicked, this,
            &TrianglePage::CommandRightAng_Click);
}

TrianglePage::~TrianglePage() = default;

void TrianglePage::applyKnownQuantities(TriangleMode mode) {
    controls_->deliver(actions::chooseOption(kTriangleOptions[static_cast<std::size_t>(mode)]));
}

void TrianglePage::OptRA_ab_Click() {
    applyKnownQuantities(TriangleMode::ab);
}
void TrianglePage::OptRA_ac_Click() {
    applyKnownQuantities(TriangleMode::ac);
}
void TrianglePage::OptRA_bc_Click() {
    applyKnownQuantities(TriangleMode::bc);
}
void TrianglePage::OptRA_Sa_A_Click() {
    applyKnownQuantities(TriangleMode::Sa_A);
}
void TrianglePage::OptRA_Sa_B_Click() {
    applyKnownQuantities(TriangleMode::Sa_B);
}
void TrianglePage::OptRA_Sb_A_Click() {
    applyKnownQuantities(TriangleMode::Sb_A);
}
void TrianglePage::OptRA_Sb_B_Click() {
    applyKnownQuantities(TriangleMode::Sb_B);
}
void TrianglePage::OptRA_Sc_A_Click() {
    applyKnownQuantities(TriangleMode::Sc_A);
}
void TrianglePage::OptRA_Sc_B_Click() {
    applyKnownQuantities(TriangleMode::Sc_B);
}

std::optional<TriangleMode> TrianglePage::selectedMode() const {
    for (std::size_t i = 0; i < modeButtons_.size(); ++i) {
        if (modeButtons_[i]->isChecked())
            return static_cast<TriangleMode>(i);
    }
    return std::nullopt;
}

void TrianglePage::CommandRightAng_Click() {
    if (const auto mode = selectedMode())
        controls_->deliver(actions::pressButton(kTriangleButton,
                                                kTriangleOptions[static_cast<std::size_t>(*mode)],
                                                controls_->reader()));
}

} // namespace tk::calc
