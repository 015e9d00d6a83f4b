// The start of the program: the title, the failed start and the message loop that ends with the
// main window.

#include "app/startup.h"
#include "app/bit_btn.h"
#include "app/main_window.h"
#include "core/errors.h"
#include "report/error_text.h"
#include "tests/app/test_support.h"

#include <QtTest>

#include <memory>

using kvarnel::testing::BoxRecorder;
using kvarnel::testing::TempTree;

// Shares the main window tests' setup: fixed locale and a temporary tree with one empty a.gdb as
// the current directory.
class StartupTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        kvarnel::testing::FixLocale();
        QVERIFY(tree_.IsValid());
        QVERIFY(QDir::setCurrent(tree_.Path()));
    }

    // Both the application name and the display name must read Kvarnel.
    void titleIsTheApplicationName() {
        kvarnel::SetApplicationTitle();
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Kvarnel"));
        // No display name of its own: Qt would append it to every caption.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Kvarnel"));
    }

    // The factory throws instead of returning a window. RunApplication must catch the exception,
    // show exactly one box whose text is what ApplicationErrorText builds from the error and the
    // executable's file name, and return 1. The box has no parent and is application-modal, since
    // no window exists to own it.
    void aFailedBuildShowsTheApplicationErrorAndEndsWithOne() {
        const kvarnel::EIBClientError failure("Unable to complete network request to host");
        BoxRecorder recorder;
        bool built = false;
        const int code = kvarnel::RunApplication([&]() -> std::unique_ptr<QWidget> {
            built = true;
            throw failure;
        });
        // Setting built proves the factory was actually called, so the box comes from the thrown
        // error and not from an earlier failure.
        QVERIFY(built);
        QCOMPARE(code, 1);
        QCOMPARE(recorder.boxes.size(), std::size_t{1});
        const auto& box = recorder.boxes.front();
        const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(box.text, QString::fromStdString(
                               kvarnel::ApplicationErrorText(failure, module.toStdString())));
        QVERIFY(box.text.startsWith(QStringLiteral("Exception EIBClientError in module ") + module +
                                    " at "));
        QCOMPARE(box.caption, QStringLiteral("Application Error"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttonCount, 1);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY(!box.owned);
        // The window never showed.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            QVERIFY(!window->isVisible());
        }
    }

    // The factory queues a zero-delay callback on the new form. It fires only once RunApplication
    // has shown the window and entered the event loop, so it can check visibility and then click
    // Kilép. That ends the loop with exit code 0, and the form is destroyed on the way out, which
    // the QPointer shows by going null.
    void theLoopRunsUntilKilepClosesTheWindow() {
        QPointer<kvarnel::TForm1> shown;
        bool wasVisible = false;
        const int code = kvarnel::RunApplication([&] {
            auto form = std::make_unique<kvarnel::TForm1>();
            shown = form.get();
            // Giving the form as the context object drops the callback if the form is gone before
            // the loop runs it.
            QTimer::singleShot(0, form.get(), [&] {
                wasVisible = shown->isVisible();
                QTest::mouseClick(shown->BitBtn2, Qt::LeftButton);
            });
            return form;
        });
        QCOMPARE(code, 0);
        QVERIFY(wasVisible);
        // The window went with the end of the loop.
        QVERIFY(shown.isNull());
    }

private:
    // A temporary tree with one empty a.gdb, which initTestCase makes the current directory.
    TempTree tree_{{"a.gdb"}};
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
