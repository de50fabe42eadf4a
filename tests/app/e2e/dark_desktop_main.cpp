// vokra-ja on a dark desktop: the palette that a dark desktop theme gives the application, set
// before anything of the application is built.
#include <QApplication>

#include "app/application.h"
#include "dark_palette.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setPalette(vokra::test::dark_palette());
    return vokra::run_application(app);
}
