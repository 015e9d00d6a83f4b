// A start without the client library: run with KVARNEL_CLIENT_LIBRARY naming no library.

#include "app/main_window.h"
#include "app/startup.h"
#include "tests/app/test_support.h"

#include <QtTest>

#include <memory>

using kvarnel::testing::BoxRecorder;

// Meant to run with KVARNEL_CLIENT_LIBRARY set to /no/such/lib. The first check stops the case
// when the variable is missing, so a normal start is not taken for a failure.
class MissingLibraryTest final : public QObject {
    Q_OBJECT

private slots:
    void theStartFailsWithTheApplicationError() {
        QCOMPARE(qgetenv("KVARNEL_CLIENT_LIBRARY"), QByteArray("/no/such/lib"));
        BoxRecorder recorder;
        QPointer<QWidget> built;
        // built stays null whether the factory was never called or its form was destroyed again;
        // either way no window is left.
        const int code = kvarnel::RunApplication([&] {
            auto form = std::make_unique<kvarnel::TForm1>();
            built = form.get();
            return form;
        });
        // Exit code 1 and exactly one box, whose first line names the exception and this test
        // executable's file name.
        QCOMPARE(code, 1);
        QVERIFY(built.isNull());
        QCOMPARE(recorder.boxes.size(), std::size_t{1});
        const auto& box = recorder.boxes.front();
        const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY2(box.text.startsWith(QStringLiteral("Exception EIBClientError in module ") +
                                     module + " at "),
                 qPrintable(box.text));
        // The designed line, then the library that was tried and how to get it.
        const QStringList lines = box.text.split('\n');
        // Three lines: the exception heading, the fixed client-library message, then the path that
        // was tried and how to install or name the library.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QStringLiteral("InterBase library gds32.dll not found in the path. "
                                          "Please install InterBase to use this functionality."));
        QCOMPARE(lines[2], QStringLiteral("A(z) /no/such/lib kliens könyvtár nem tölthető be; "
                                          "telepítse a libfbclient2 csomagot, vagy adja meg a "
                                          "helyét a KVARNEL_CLIENT_LIBRARY beállításban."));
        // A critical box with one button and the generic caption.
        QCOMPARE(box.caption, QStringLiteral("Application Error"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttonCount, 1);
        // Checked over every top-level widget, so no window may be visible, not even a partly
        // built one.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            QVERIFY(!window->isVisible());
        }
    }
};

QTEST_MAIN(MissingLibraryTest)
#include "missing_library_test.moc"
