#include "app/main_window.h"
#include "app/startup.h"
#include "db/process_setup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    kvarnel::EnsureStandardDescriptors();
    QApplication application(argc, argv);
    kvarnel::SetApplicationTitle();
    return kvarnel::RunApplication([] { return std::make_unique<kvarnel::TForm1>(); });
}
