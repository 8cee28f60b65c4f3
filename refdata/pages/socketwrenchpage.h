#pragma once
// "Socket Wrendh Clearance": four drive sets (option, size list, data source, five fields)
// stacked in one place; the drive switch shows one of them. Each size list's Click is the
// selection step on its own drive's data source, as on every look-up page.

#include "refdata/pages/lookuppage.h"

#include <array>
#include <memory>

class QComboBox;
class QLineEdit;

namespace Ui {
class SocketWrenchPage;
}

namespace tk::refdata {

class SocketWrenchPage final : public LookupPage {
    Q_OBJECT
public:
    static constexpr int driveCount = 4;

    explicit SocketWrenchPage(ReferenceData* data, QWidget* parent = nullptr);
    ~SocketWrenchPage() override;

    // Chooses the drive of `list` through its option button, as the user would.
    void showList(QComboBox* list) override;

public slots:
    void OptSW_250_Click();
    void OptSW_SDrive_375_Click();
    void OptSW_SDrive_500_Click();
    void OptSW_SDrive_750_Click();

private:
    // The writes of a drive choice, in order: the drive's caption, the four lists, then the
    // fields letter by letter (N, M, K, L, P), each letter in drive order. Selections and data
    // sources are left alone, so every drive keeps its own size.
    void driveSwitch(int drive);

    std::unique_ptr<Ui::SocketWrenchPage> ui_;
    std::array<QComboBox*, driveCount> lists_{};
    // The bound fields in the order the drive switch writes them: by letter, then by drive.
    std::array<std::array<QLineEdit*, driveCount>, 5> fields_{};
};

} // namespace tk::refdata
