/*
 * Answers --help or --version and exits; otherwise calls StopWindowOnSignals, creates the Qt
 * application and runs a newly made main window.
 */
#include "app/help_text.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "process/process_setup.h"

#include <QApplication>

#include <iostream>

int main(int argc, char* argv[]) {
    kvarnel::EnsureStandardDescriptors();
    if (const auto status = kvarnel::AnswerInformationOption(argc, argv, std::cout)) {
        return *status;
    }
    kvarnel::StopWindowOnSignals();
    QApplication application(argc, argv);
    kvarnel::SetApplicationTitle();
    return kvarnel::RunApplication([] { return std::make_unique<kvarnel::TForm1>(); });
}
