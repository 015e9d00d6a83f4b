#include "app/startup.h"

#include "app/message_boxes.h"
#include "process/interrupt.h"
#include "firebird/connection_factory.h"
#include "report/error_text.h"

#include <QApplication>

#include <stdexcept>

namespace kvarnel {

void SetApplicationTitle() {
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
}

void StopWindowOnSignals() { StopAtOnceOnSignals(StoppedWork::Program); }

int RunApplication(const std::function<std::unique_ptr<QWidget>()>& buildMainWindow) {
    std::unique_ptr<QWidget> mainWindow;
    try {
        mainWindow = buildMainWindow();
    } catch (const std::exception& failure) {
        // A client library that could not be loaded: also which one, and how to get it.
        ShowApplicationError(failure, ClientLibraryInstallHint());
        return 1;
    } catch (...) {
        ShowApplicationError(std::runtime_error("Unknown exception"));
        return 1;
    }
    mainWindow->show();
    return QApplication::exec();
}

}  // namespace kvarnel
