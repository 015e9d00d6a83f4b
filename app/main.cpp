#include "app/main_window.h"
#include "app/startup.h"
#include "compare/error_text.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The title only: a display name would be appended to every window caption.
    QApplication::setApplicationName(QString::fromUtf8(kvarnel::kApplicationTitle));
    return kvarnel::RunApplication([] { return std::make_unique<kvarnel::TForm1>(); });
}
