#include "converterspage.h"

#include "calc/names/converternames.h"
#include "pagecontrols.h"
#include "ui_converterspage.h"

namespace tk::calc {

ConvertersPage::ConvertersPage(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ConvertersPage>()) {
    ui_->setupUi(this);
    setAutoFillBackground(false);
    preparePage(this);
    makeResultsSelectable(this, kConverterNames,
                          {ConverterField::MmResult, ConverterField::InchResult});
    controls_ = std::make_unique<PageControls<ConverterField>>(this, kConverterNames);
    const auto buttons = detail::findControls(this, kConverterButtons);
    connect(static_cast<QPushButton*>(buttons[std::size_t(Conversion::InchToMm)]),
            &QPushButton::clicked, this, &ConvertersPage::CommandDecEqu_in_Click);
    connect(static_cast<QPushButton*>(buttons[std::size_t(Conversion::MmToInch)]),
            &QPushButton::clicked, this, &ConvertersPage::CommandDecEqu_mm_Click);
}

ConvertersPage::~ConvertersPage() = default;

void ConvertersPage::CommandDecEqu_in_Click() {
    controls_->deliver(
        actions::pressButton(kConverterButtons[static_cast<std::size_t>(Conversion::InchToMm)], {},
                             controls_->reader()));
}

void ConvertersPage::CommandDecEqu_mm_Click() {
    controls_->deliver(
        actions::pressButton(kConverterButtons[static_cast<std::size_t>(Conversion::MmToInch)], {},
                             controls_->reader()));
}

} // namespace tk::calc
