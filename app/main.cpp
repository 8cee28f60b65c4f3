// Tolvane Kestrix: a desktop reference for screws, bolts and wrenches, with shop calculators.

#include "app/formmain.h"
#include "ui/look.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tk::ui::applyLook(app);
    tk::app::FormMainTolvane_Kestrix window;
    window.show();
    return QApplication::exec();
}
