#include "app/main_window.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    kvarnel::SetApplicationTitle();
    return kvarnel::RunApplication([] { return std::make_unique<kvarnel::TForm1>(); });
}
