#include "refdata/pages/socketwrenchpage.h"

#include "actions/actions.h"
#include "refdata/core/socketdrives.h"
#include "ui/controls.h"
#include "ui/writes.h"
#include "ui_socketwrenchpage.h"

#include <QLineEdit>
#include <QRadioButton>

#include <utility>

namespace tk::refdata {

SocketWrenchPage::SocketWrenchPage(ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent), ui_(std::make_unique<Ui::SocketWrenchPage>()) {
    ui_->setupUi(this);
    prepare();
    ui::makeValueField(ui_->TxtSW_SDrive);
    // A page without a control the drive switch writes cannot work.
    for (const ControlWrite& write : refdata::driveSwitch(0)) {
        if (!findChild<QWidget*>(QString::fromStdString(write.control)))
            qFatal("SocketWrenchPage has no control named %s", write.control.c_str());
    }
    const std::array<void (SocketWrenchPage::*)(), kDriveCount> handlers{
        &SocketWrenchPage::OptSW_250_Click, &SocketWrenchPage::OptSW_SDrive_375_Click,
        &SocketWrenchPage::OptSW_SDrive_500_Click, &SocketWrenchPage::OptSW_SDrive_750_Click};
    // Only the option that becomes chosen runs its handler; re-choosing changes nothing.
    for (int d = 0; d < kDriveCount; ++d) {
        const QString name = QString::fromUtf8(kDriveSets[std::size_t(d)].option.data(),
                                               qsizetype(kDriveSets[std::size_t(d)].option.size()));
        auto* button = findChild<QRadioButton*>(name);
        if (!button)
            qFatal("SocketWrenchPage has no option named %s", qPrintable(name));
        connect(button, &QRadioButton::toggled, this,
                [this, handler = handlers[std::size_t(d)]](bool on) {
                    if (on)
                        (this->*handler)();
                });
    }
}
SocketWrenchPage::~SocketWrenchPage() = default;

void SocketWrenchPage::OptSW_250_Click() {
    driveSwitch(0);
}
void SocketWrenchPage::OptSW_SDrive_375_Click() {
    driveSwitch(1);
}
void SocketWrenchPage::OptSW_SDrive_500_Click() {
    driveSwitch(2);
}
void SocketWrenchPage::OptSW_SDrive_750_Click() {
    driveSwitch(3);
}

void SocketWrenchPage::driveSwitch(int drive) {
    ui::applyAnswer(this, actions::chooseOption(kDriveSets[std::size_t(drive)].option));
}

} // namespace tk::refdata
