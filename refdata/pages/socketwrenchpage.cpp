#include "refdata/pages/socketwrenchpage.h"

#include "ui/controls.h"
#include "ui_socketwrenchpage.h"

#include <QRadioButton>

#include <utility>

namespace tk::refdata {

namespace {
// Drive captions, in drive order (drive digit = index + 1).
constexpr std::array<const char*, SocketWrenchPage::driveCount> kDriveCaptions{".250", ".375",
                                                                               ".500", ".750"};
// Field letters in the order the drive switch shows or hides them.
constexpr char kFieldLetters[] = {'N', 'M', 'K', 'L', 'P'};
} // namespace

SocketWrenchPage::SocketWrenchPage(ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent), ui_(std::make_unique<Ui::SocketWrenchPage>()) {
    ui_->setupUi(this);
    prepare();
    ui::makeValueField(ui_->TxtSW_SDrive);
    lists_ = {ui_->ComboSDrive_250, ui_->ComboSDrive_375, ui_->ComboSDrive_500,
              ui_->ComboSDrive_750};
    for (std::size_t l = 0; l < fields_.size(); ++l) {
        for (int d = 0; d < driveCount; ++d) {
            const auto name =
                QStringLiteral("txt%1s%2").arg(QLatin1Char(kFieldLetters[l])).arg(d + 1);
            fields_[l][std::size_t(d)] = findChild<QLineEdit*>(name);
            Q_ASSERT(fields_[l][std::size_t(d)]);
        }
    }
    const std::array<std::pair<QRadioButton*, void (SocketWrenchPage::*)()>, driveCount> options{{
        {ui_->OptSW_250, &SocketWrenchPage::OptSW_250_Click},
        {ui_->OptSW_SDrive_375, &SocketWrenchPage::OptSW_SDrive_375_Click},
        {ui_->OptSW_SDrive_500, &SocketWrenchPage::OptSW_SDrive_500_Click},
        {ui_->OptSW_SDrive_750, &SocketWrenchPage::OptSW_SDrive_750_Click},
    }};
    // Only the option that becomes chosen runs its handler; re-choosing changes nothing.
    for (const auto& [button, handler] : options) {
        connect(button, &QRadioButton::toggled, this, [this, handler = handler](bool on) {
            if (on)
                (this->*handler)();
        });
    }
}
SocketWrenchPage::~SocketWrenchPage() = default;

void SocketWrenchPage::showList(QComboBox* list) {
    const std::array<QRadioButton*, driveCount> options{
        ui_->OptSW_250, ui_->OptSW_SDrive_375, ui_->OptSW_SDrive_500, ui_->OptSW_SDrive_750};
    for (int d = 0; d < driveCount; ++d) {
        if (lists_[std::size_t(d)] == list)
            options[std::size_t(d)]->setChecked(true);
    }
}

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
    ui_->TxtSW_SDrive->setText(QString::fromLatin1(kDriveCaptions[std::size_t(drive)]));
    for (int d = 0; d < driveCount; ++d)
        lists_[std::size_t(d)]->setVisible(d == drive);
    for (const auto& letter : fields_) {
        for (int d = 0; d < driveCount; ++d)
            letter[std::size_t(d)]->setVisible(d == drive);
    }
}

} // namespace tk::refdata
