#include "app/usercontrol1.h"

#include "app/webconfig.h"
#include "ui/look.h"
#include "ui/messagebox.h"
#include "ui_usercontrol1.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace tk::app {

UserControl1::UserControl1(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::UserControl1>()), target_(defaultLinkTarget()) {
    ui_->setupUi(this);
    ui::paintGrey(this);
    connect(ui_->Command1, &QPushButton::clicked, this, &UserControl1::UserControl1_Command1_Click);
}

UserControl1::~UserControl1() = default;

QPushButton* UserControl1::button() const {
    return ui_->Command1;
}

QUrl UserControl1::defaultLinkTarget() {
    const QString configured = QString::fromUtf8(config::webUrl);
    if (!configured.isEmpty())
        return QUrl(configured, QUrl::StrictMode);
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString file = QString::fromUtf8(config::webPageFile);
    const QString beside = programDir.filePath(file);
    const QString installed = QDir::cleanPath(
        programDir.filePath(QString::fromUtf8(config::shareFromBin) + QLatin1Char('/') + file));
    return QUrl::fromLocalFile(QFileInfo::exists(beside) ? beside : installed);
}

void UserControl1::UserControl1_Command1_Click() {
    if (!target_.isValid()) {
        ui::showMessage(
            this, tr("The product's web address \"%1\" is not valid.").arg(target_.toString()));
        return;
    }
    if (target_.isLocalFile() && !QFileInfo(target_.toLocalFile()).isFile()) {
        const QFileInfo page(target_.toLocalFile());
        ui::showMessage(this,
                        tr("The product's web page \"%1\" was not found in the folder \"%2\".\n"
                           "It is installed with the program; reinstalling it brings it back.")
                            .arg(page.fileName(), QDir::toNativeSeparators(page.absolutePath())));
        return;
    }
    if (!QDesktopServices::openUrl(target_)) {
        ui::showMessage(this, tr("No web browser could be started to open\n%1\n"
                                 "Open this address in a browser by hand.")
                                  .arg(target_.isLocalFile()
                                           ? QDir::toNativeSeparators(target_.toLocalFile())
                                           : target_.toString()));
    }
}

} // namespace tk::app
