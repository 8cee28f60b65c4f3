// Tolvane Kestrix: a desktop reference for screws, bolts and wrenches, with shop calculators.

#include "app/commandline.h"
#include "app/formmain.h"
#include "ui/look.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    tk::app::preparePlatform(argc, argv);
    QApplication app(argc, argv);
    tk::ui::applyLook(app);
    if (const auto exitCode = tk::app::runCommandLine(QCoreApplication::arguments()))
        return *exitCode;
    tk::app::FormMainTolvane_Kestrix window;
    window.show();
    return QApplication::exec();
}
