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
    ui::onSelected(ui_->OptSine, this, &TrigPage::OptSine_Click);
    ui::onSelected(ui_->OptCosine, this, &TrigPage::OptCosine_Click);
    ui::onSelected(ui_->OptTangent, this, &TrigPage::OptTangent_Click);
    connect(ui_->CommandTriFun, &QPushButton::clicked, this, &TrigPage::CommandTriFun_Click);
}

TrigPage::~TrigPage() = default;

void TrigPage::applyRatioSelection(Ratio ratio) {
    controls_->apply(ratioSelectionWrites(ratio));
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
    if (ui_->OptSine->isChecked())
        return Ratio::Sine;
    if (ui_->OptCosine->isChecked())
        return Ratio::Cosine;
    if (ui_->OptTangent->isChecked())
        return Ratio::Tangent;
    return std::nullopt;
}

void TrigPage::CommandTriFun_Click() {
    if (const auto ratio = selectedRatio())
        controls_->deliver(angleFromSides(*ratio, controls_->reader()));
}

} // namespace tk::calc
