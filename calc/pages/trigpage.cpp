#include "trigpage.h"

#include "calc/names/trignames.h"
#include "pagecontrols.h"
#include "ui/optionbuttons.h"
#include "ui_trigpage.h"

#include <QRadioButton>

namespace tk::calc {

TrigPage::TrigPage(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TrigPage>()) {
    ui_->setupUi(this);
    preparePage(this);
    makeResultsSelectable(this, kTrigNames, {AngleField::RatioResult, AngleField::AngleResult});
    controls_ = std::make_unique<PageControls<AngleField>>(this, kTrigNames);
    // Buttons (by the options table) and handlers in the order of Ratio.
    const auto buttons = detail::findControls(this, kRatioOptions);
    for (std::size_t i = 0; i < ratioButtons_.size(); ++i)
        ratioButtons_[i] = static_cast<QRadioButton*>(buttons[i]);
    ui::onSelected(ratioButtons_[0], this, &TrigPage::OptSine_Click);
    ui::onSelected(ratioButtons_[1], this, &TrigPage::OptCosine_Click);
    ui::onSelected(ratioButtons_[2], this, &TrigPage::OptTangent_Click);
    connect(ui_->CommandTriFun, &QPushButton::clicked, this, &TrigPage::CommandTriFun_Click);
}

TrigPage::~TrigPage() = default;

void TrigPage::applyRatioSelection(Ratio ratio) {
    controls_->deliver(actions::chooseOption(kRatioOptions[static_cast<std::size_t>(ratio)]));
}

void TrigPage::OptSine_Click() {
    applyRatioSelection(Ratio::Sine);
}
void TrigPage::OptCosine_Click() {
    applyRatioSelection(Ratio::Cosine);
}
void TrigPage::OptTangent_Click() {
    applyRatioSelection(Ratio::Tangent);
}

std::optional<Ratio> TrigPage::selectedRatio() const {
    for (std::size_t i = 0; i < ratioButtons_.size(); ++i) {
        if (ratioButtons_[i]->isChecked())
            return static_cast<Ratio>(i);
    }
    return std::nullopt;
}

void TrigPage::CommandTriFun_Click() {
    if (const auto ratio = selectedRatio())
        controls_->deliver(actions::pressButton(
            kRatioButton, kRatioOptions[static_cast<std::size_t>(*ratio)], controls_->reader()));
}

} // namespace tk::calc
