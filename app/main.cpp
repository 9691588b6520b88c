#include <QApplication>

#include "selectform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    auto* window = new korvan::SelectForm();
    window->ShowCentred();
    return app.exec();
}
