/*
 * Turns requests and failures into Qt message boxes. ShowBox builds every box.
 * ApplicationMessageBox maps the flags onto an icon. RunClickHandler catches whatever leaves a
 * handler and passes it to ShowStandardError. ShowApplicationError reports a failed start, with
 * the program's file name and an optional hint.
 */
#include "app/message_boxes.h"

#include "compare/window_services.h"
#include "report/error_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include <stdexcept>

namespace kvarnel {

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // a message may quote a path or a name with "<" in it
    // Application modality blocks input to every window while the box is up, and exec() returns
    // only once the box is closed.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ShowStandardError(const std::exception& failure) {
    if (IsSilentFailure(failure)) {
        return;
    }
    // A widget that still holds the mouse grab would keep getting the mouse events, so the grab is
    // dropped before the box appears.
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    ApplicationMessageBox(StandardErrorText(FailureMessage(failure)), kApplicationTitle,
                          MB_OK | MB_ICONERROR);
}

}  // namespace

int ApplicationMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    // Only MB_ICONERROR selects an icon; any other flag leaves the box plain.
    ShowBox((flags & MB_ICONERROR) != 0 ? QMessageBox::Critical : QMessageBox::NoIcon,
            QString::fromStdString(caption), QString::fromStdString(text));
    return IDOK;
}

void RunClickHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowStandardError(failure);
    } catch (...) {
        // Nothing may leave a handler into Qt's event loop.
        ShowStandardError(std::runtime_error("Unknown exception"));
    }
}

void ShowApplicationError(const std::exception& failure, const std::string& hint) {
    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    std::string text = ApplicationErrorText(failure, module.toStdString());
    if (!hint.empty()) text += "\n" + hint;
    ShowBox(QMessageBox::Critical, QString::fromUtf8(kApplicationErrorCaption),
            QString::fromStdString(text));
}

}  // namespace kvarnel
