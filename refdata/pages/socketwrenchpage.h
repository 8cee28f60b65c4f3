#pragma once
// "Socket Wrendh Clearance": four drive sets (option, size list, data source, five fields)
// stacked in one place; the drive switch (the look-up core's) shows one of them. Each size
// list's Click is the selection step on its own drive's data source, as on every look-up page.

#include "refdata/pages/lookuppage.h"

#include <memory>
#include <string>

namespace Ui {
class SocketWrenchPage;
}

namespace tk::refdata {

class SocketWrenchPage final : public LookupPage {
    Q_OBJECT
public:
    explicit SocketWrenchPage(ReferenceData* data, QWidget* parent = nullptr);
    ~SocketWrenchPage() override;

public slots:
    void OptSW_250_Click();
    void OptSW_SDrive_375_Click();
    void OptSW_SDrive_500_Click();
    void OptSW_SDrive_750_Click();

private:
    // The core's writes of a drive choice, applied in their order.
    void driveSwitch(int drive);

    std::unique_ptr<Ui::SocketWrenchPage> ui_;
};

} // namespace tk::refdata
