#pragma once
// The page "Trigonometry Functions": angle A from two sides through sine, cosine or tangent,
// with the sides in use traced over the picture.

#include "calc/core/angle.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QRadioButton;

namespace Ui {
class TrigPage;
}

namespace tk::calc {

template <typename Field> class PageControls;

class TrigPage final : public QWidget {
    Q_OBJECT

public:
    explicit TrigPage(QWidget* parent = nullptr);
    ~TrigPage() override;

    // The ten writes of a ratio; the option buttons are left as they are.
    void applyRatioSelection(Ratio ratio);

public slots:
    void OptSine_Click();
    void OptCosine_Click();
    void OptTangent_Click();
    void CommandTriFun_Click();

private:
    std::optional<Ratio> selectedRatio() const;

    std::unique_ptr<Ui::TrigPage> ui_;
    std::unique_ptr<PageControls<AngleField>> controls_;
    std::array<QRadioButton*, 3> ratioButtons_{};
};

} // namespace tk::calc
