// The program's start-up, as main.cpp does it, ending after the first paint.

#include "app/formmain.h"
#include "firstpaint.h"
#include "ui/look.h"
#include "ui/messagebox.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tk::ui::applyLook(app);
    // A database problem must not stop the run with a box; it is reported instead.
    tk::ui::setMessageHandler([](QWidget*, const QString& text) {
        std::fprintf(stderr, "startup-window: %s\n", qPrintable(text));
    });
    tk::app::FormMainTolvane_Kestrix window;
    startup::FirstPaint probe(&window);
    window.show();
    return QApplication::exec();
}
