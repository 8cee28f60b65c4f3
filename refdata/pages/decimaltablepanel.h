#pragma once
// The left half of "Decimal Equivalents": the whole table in a read-only grid on its orange
// panel. It sits on the converters' page, in page coordinates.

#include "refdata/pages/lookuppage.h"

#include <memory>

namespace Ui {
class DecimalTablePanel;
}

namespace tk::refdata {

class DecimalTablePanel final : public LookupPage {
    Q_OBJECT
public:
    explicit DecimalTablePanel(ReferenceData* data, QWidget* parent = nullptr);
    ~DecimalTablePanel() override;

    // The grid's current row: its drill size, then each other column under its caption.
    std::vector<ShownSize> shownSizes() const override;

private:
    std::unique_ptr<Ui::DecimalTablePanel> ui_;
};

} // namespace tk::refdata
