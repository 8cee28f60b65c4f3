#pragma once
// The page "Right-Angled Triangles": nine known-quantity modes, five input boxes and the solved
// triangle shown over its picture.

#include "calc/core/triangle.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QRadioButton;

namespace Ui {
class TrianglePage;
}

namespace tk::calc {

template <typename Field> class PageControls;

class TrianglePage final : public QWidget {
    Q_OBJECT

public:
    explicit TrianglePage(QWidget* parent = nullptr);
    ~TrianglePage() override;

    // The ten visibility/enabled writes of a mode; the option buttons are left as they are.
    void applyKnownQuantities(TriangleMode mode);

public slots:
    void OptRA_ab_Click();
    void OptRA_ac_Click();
    void OptRA_bc_Click();
    void OptRA_Sa_A_Click();
    void OptRA_Sa_B_Click();
    void OptRA_Sb_A_Click();
    void OptRA_Sb_B_Click();
    void OptRA_Sc_A_Click();
    void OptRA_Sc_B_Click();
    void CommandRightAng_Click();

private:
    // The first checked option button, in the order of the modes; none checked: no mode.
    std::optional<TriangleMode> selectedMode() const;

    std::unique_ptr<Ui::TrianglePage> ui_;
    std::unique_ptr<PageControls<TriangleField>> controls_;
    std::array<QRadioButton*, kTriangleModeCount> modeButtons_{};
};

} // namespace tk::calc
