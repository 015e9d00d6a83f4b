// The services the window offers the Compare command, and the Compare button run through them.

#include "app/bit_btn.h"
#include "app/directory_list_box.h"
#include "app/file_list_box.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/screen_cursor.h"
#include "core/errors.h"
#include "firebird/connection_factory.h"
#include "report/error_text.h"
#include "report/report_lines.h"
#include "tests/app/test_support.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

using kvarnel::Side;
using kvarnel::TForm1;
using kvarnel::testing::BoxRecorder;
using kvarnel::testing::TempTree;

// Registers std::function<void()> with Qt's meta-type system so that a QTest data column can hold
// the click handlers used in standardErrorBox_data.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// Every appended line ends in a newline, so splitting a pane's text leaves a trailing empty
// string; this is why the expected lists below end with "".
QStringList PaneLines(const QPlainTextEdit* memo) { return memo->toPlainText().split(u'\n'); }

// What the standard error box shows for the first connect of a pass over this path.
QString ConnectFailureText(const std::string& path) {
    // Opens a separate connection to the same path and returns the standard error text for
    // whatever Connect throws. If the connect succeeds, it disconnects and returns an empty
    // string, which the caller rejects as a broken precondition.
    auto probe = kvarnel::CreateDatabaseConnection("IBDatabase1");
    try {
        probe->SetDatabaseName(path);
        probe->Connect();
    } catch (const std::exception& failure) {
        return QString::fromStdString(kvarnel::StandardErrorText(kvarnel::FailureMessage(failure)));
    }
    probe->Disconnect();
    return {};
}

}  // namespace

class WindowServicesTest final : public QObject {
    Q_OBJECT

private slots:
    // The symbolic link other/link.gdb points at a.gdb, so the "same file through a link" row can
    // choose two different names for one database.
    void initTestCase() {
        kvarnel::testing::FixLocale();
        QVERIFY(tree_.IsValid());
        QVERIFY(QFile::link(tree_.Path("a.gdb"), tree_.Path("other/link.gdb")));
    }

    // Runs before each test. It clears any override cursor left behind by an earlier test and
    // makes the tree's root the current directory. The tests then find a.gdb and B.GDB in both
    // file lists of the new window.
    void init() {
        kvarnel::ApplyScreenCursor(kvarnel::crDefault);
        QVERIFY(QDir::setCurrent(tree_.Path()));
        form_ = std::make_unique<TForm1>();
    }

    // Destroys the window first and only then resets the cursor. A test such as
    // failedComparisonShowsTheErrorAndLeavesTheArrow ends with an arrow override that must not
    // reach the next test.
    void cleanup() {
        form_.reset();
        kvarnel::ApplyScreenCursor(kvarnel::crDefault);
    }

    // Keeping the anchor while moving right three characters selects the start of the first line.
    // AppendLine must still add after the last line and leave the other pane empty.
    void appendGoesToTheEndWhateverIsSelected() {
        ShowActive();
        form_->AppendLine(Side::Left, "első");
        form_->AppendLine(Side::Left, "második");
        // The user selects part of the first line; the next line still goes to the end.
        QTextCursor selection(form_->Memo1->document());
        selection.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 3);
        form_->Memo1->setTextCursor(selection);
        form_->AppendLine(Side::Left, "harmadik");
        QCOMPARE(PaneLines(form_->Memo1), QStringList({"első", "második", "harmadik", ""}));
        QVERIFY(form_->Memo2->toPlainText().isEmpty());
    }

    // 200 lines are enough to give the right pane a scroll range (maximum > 0). Block 199 holds
    // the last line written, and block 200 is the empty block where the caret waits.
    void appendScrollsToTheNewLineAndClearReturnsToTop() {
        ShowActive();
        QScrollBar* bar = form_->Memo2->verticalScrollBar();
        for (int i = 0; i < 200; ++i) {
            form_->AppendLine(Side::Right, "line " + std::to_string(i));
        }
        QVERIFY(bar->maximum() > 0);
        QVERIFY(bar->value() > 0);
        // The last line written and the caret after it are in view.
        const QTextBlock last = form_->Memo2->document()->findBlockByNumber(199);
        QCOMPARE(last.text(), QStringLiteral("line 199"));
        const QRect viewport = form_->Memo2->viewport()->rect();
        QVERIFY(viewport.contains(form_->Memo2->cursorRect(QTextCursor(last))));
        QVERIFY(viewport.contains(form_->Memo2->cursorRect()));

        // Clearing must bring the scroll bar back to 0 as well as empty the text.
        form_->ClearPane(Side::Right);
        QVERIFY(form_->Memo2->toPlainText().isEmpty());
        QCOMPARE(bar->value(), 0);
    }

    // QTRY_COMPARE polls until focus arrives, because focus reaches the list only after the window
    // system has processed the request.
    void disablingAChooserTakesTheFocusToTheWindow() {
        ShowActive();
        form_->FileListBox1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->FileListBox1));

        // Disabling the left chooser disables Panel1 and the list inside it. Focus falls back to
        // the window itself, not to the right chooser.
        form_->SetChooserEnabled(Side::Left, false);
        QVERIFY(!form_->Panel1->isEnabled());
        QVERIFY(!form_->FileListBox1->isEnabled());
        QVERIFY(form_->Panel2->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_.get()));

        form_->SetChooserEnabled(Side::Left, true);
        QVERIFY(form_->FileListBox1->isEnabled());
        // The focus does not come back by itself.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_.get()));
    }

    // Disabling the chooser that does not hold the focus must leave the focus where it is.
    void disablingTheOtherChooserLeavesTheFocus() {
        ShowActive();
        form_->FileListBox1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->FileListBox1));
        form_->SetChooserEnabled(Side::Right, false);
        QVERIFY(!form_->Panel2->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->FileListBox1));
        form_->SetChooserEnabled(Side::Right, true);
    }

    // Each row applies its settings in order and names the resulting override shape, with -1
    // meaning no override. For example, "hour-glass twice" must end with one WaitCursor override,
    // not two stacked ones.
    void screenCursor_data() {
        QTest::addColumn<QList<int>>("settings");
        QTest::addColumn<int>("shape");  // -1: no override cursor
        QTest::newRow("default") << QList<int>{kvarnel::crDefault} << -1;
        QTest::newRow("hour-glass") << QList<int>{kvarnel::crHourGlass} << int(Qt::WaitCursor);
        QTest::newRow("arrow") << QList<int>{kvarnel::crArrow} << int(Qt::ArrowCursor);
        QTest::newRow("hour-glass then arrow")
            << QList<int>{kvarnel::crHourGlass, kvarnel::crArrow} << int(Qt::ArrowCursor);
        QTest::newRow("arrow then default")
            << QList<int>{kvarnel::crArrow, kvarnel::crDefault} << -1;
        QTest::newRow("hour-glass twice")
            << QList<int>{kvarnel::crHourGlass, kvarnel::crHourGlass} << int(Qt::WaitCursor);
    }

    void screenCursor() {
        QFETCH(QList<int>, settings);
        QFETCH(int, shape);
        for (int value : settings) {
            form_->SetScreenCursor(static_cast<kvarnel::ScreenCursor>(value));
        }
        // After crDefault there is no override at all, which is why this pointer is compared with
        // nullptr.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (shape < 0) {
            QVERIFY(cursor == nullptr);
            return;
        }
        QVERIFY(cursor != nullptr);
        QCOMPARE(int(cursor->shape()), shape);
        // One setting replaces the other: a single restore leaves no override.
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // Focus is moved to BitBtn2 first, so the call has to move it to the left file list.
    void focusLeftFileList() {
        ShowActive();
        form_->BitBtn2->setFocus();
        form_->FocusLeftFileList();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->FileListBox1));
        QVERIFY(form_->isActiveWindow());
        // Focus selects nothing.
        QVERIFY(form_->SelectedPath(Side::Left).empty());
    }

    // Each row makes FocusLeftFileList fail in one way: either the window was never shown, or the
    // left panel is disabled while the window is shown.
    void focusLeftFileListFails_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("panelEnabled");
        QTest::newRow("window hidden") << false << true;
        QTest::newRow("left panel disabled") << true << false;
    }

    void focusLeftFileListFails() {
        QFETCH(bool, shown);
        QFETCH(bool, panelEnabled);
        if (shown) {
            ShowActive();
        }
        form_->Panel1->setEnabled(panelEnabled);
        // QFAIL ends the test if no exception arrives. Only EInvalidOperation with this exact
        // message counts as the expected failure.
        try {
            form_->FocusLeftFileList();
            QFAIL("focusing did not fail");
        } catch (const kvarnel::EInvalidOperation& failure) {
            QCOMPARE(failure.Message(), std::string("Cannot focus a disabled or invisible window"));
        }
    }

    // MB_OK alone must give a box with no icon. Adding MB_ICONERROR must give the Critical icon.
    void messageBox_data() {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("icon");
        QTest::newRow("MB_OK") << kvarnel::MB_OK << int(QMessageBox::NoIcon);
        QTest::newRow("MB_OK|MB_ICONERROR")
            << (kvarnel::MB_OK | kvarnel::MB_ICONERROR) << int(QMessageBox::Critical);
    }

    // The recorder captures boxes instead of showing them. The call must report IDOK, and exactly
    // one application-modal box with a single Ok button must be recorded.
    void messageBox() {
        QFETCH(unsigned, flags);
        QFETCH(int, icon);
        BoxRecorder recorder;
        ShowActive();
        QCOMPARE(form_->MessageBox("Nincs mindkét GDB kiválasztva!!!", "FIGYELEM", flags),
                 kvarnel::IDOK);
        QCOMPARE(recorder.boxes.size(), std::size_t{1});
        const auto& box = recorder.boxes.front();
        QCOMPARE(box.text, QString::fromUtf8("Nincs mindkét GDB kiválasztva!!!"));
        QCOMPARE(box.caption, QStringLiteral("FIGYELEM"));
        QCOMPARE(int(box.icon), icon);
        QCOMPARE(box.buttonCount, 1);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY(!box.owned);
    }

    // These rows fix the message rule. A dot is added after a letter, a digit or a question mark
    // ("Hol?" becomes "Hol?."). The text is left as it is after '.', '!' or ')'. An empty message
    // still gives a box, with empty text. EAbort and a handler that throws nothing give no box.
    void standardErrorBox_data() {
        QTest::addColumn<std::function<void()>>("handler");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("after a letter a dot")
            << std::function<void()>([] { throw kvarnel::EIBClientError("Nincs jelszó"); }) << true
            << QString::fromUtf8("Nincs jelszó.");
        QTest::newRow("after a digit a dot")
            << std::function<void()>([] { throw kvarnel::EDatabaseError("SQL error code = -551"); })
            << true << QStringLiteral("SQL error code = -551.");
        QTest::newRow("after a question mark a dot")
            << std::function<void()>([] { throw kvarnel::Exception("Hol?"); }) << true
            << QStringLiteral("Hol?.");
        QTest::newRow("after a dot unchanged")
            << std::function<void()>([] { throw kvarnel::Exception("Kész."); }) << true
            << QString::fromUtf8("Kész.");
        QTest::newRow("after ! unchanged")
            << std::function<void()>([] { throw kvarnel::Exception("Hiba!"); }) << true
            << QStringLiteral("Hiba!");
        QTest::newRow("after ) unchanged") << std::function<void()>([] {
            throw kvarnel::Exception("List index out of bounds (3)");
        }) << true << QStringLiteral("List index out of bounds (3)");
        QTest::newRow("empty message")
            << std::function<void()>([] { throw kvarnel::Exception(""); }) << true << QString();
        QTest::newRow("a library failure")
            << std::function<void()>([] { throw std::runtime_error("bad things"); }) << true
            << QStringLiteral("bad things.");
        QTest::newRow("EAbort shown nowhere")
            << std::function<void()>([] { throw kvarnel::EAbort("Operation aborted"); }) << false
            << QString();
        QTest::newRow("no failure") << std::function<void()>([] {}) << false << QString();
    }

    // RunClickHandler must absorb the exception. The window stays visible, and at most one
    // Critical box captioned "Kvarnel" is recorded.
    void standardErrorBox() {
        QFETCH(std::function<void()>, handler);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        BoxRecorder recorder;
        ShowActive();
        kvarnel::RunClickHandler(handler);
        // The program goes on: the handler returned and the window is still there.
        QVERIFY(form_->isVisible());
        QCOMPARE(recorder.boxes.size(), std::size_t{shown ? 1u : 0u});
        if (shown) {
            const auto& box = recorder.boxes.front();
            QCOMPARE(box.text, text);
            QCOMPARE(box.caption, QStringLiteral("Kvarnel"));
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.buttonCount, 1);
            QCOMPARE(box.modality, Qt::ApplicationModal);
        }
    }

    // An empty left or right column means nothing is selected in that list. A non-empty
    // rightDirectory moves the right chooser into that subdirectory first. Note that the row with
    // nothing chosen expects the same-database warning, not the "not both chosen" one.
    void warningsTwiceWithFocusOnTheLeftList_data() {
        QTest::addColumn<QString>("left");  // entry selected in the left list, or none
        QTest::addColumn<QString>("rightDirectory");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("warning");
        const QString notBoth = QString::fromUtf8(kvarnel::report::kNotBothChosen);
        const QString same = QString::fromUtf8(kvarnel::report::kSameDatabase);
        QTest::newRow("nothing chosen") << ""
                                        << ""
                                        << "" << same;
        QTest::newRow("left only") << "a.gdb"
                                   << ""
                                   << "" << notBoth;
        QTest::newRow("right only") << ""
                                    << ""
                                    << "B.GDB" << notBoth;
        QTest::newRow("the same file") << "a.gdb"
                                       << ""
                                       << "a.gdb" << same;
        QTest::newRow("the same file through a link") << "a.gdb"
                                                      << "other"
                                                      << "link.gdb" << same;
    }

    // Compare is clicked while BitBtn2 holds the focus. Each refusal must show the warning twice,
    // wipe both panes' earlier "előző" lines, and return focus to the left file list.
    void warningsTwiceWithFocusOnTheLeftList() {
        QFETCH(QString, left);
        QFETCH(QString, rightDirectory);
        QFETCH(QString, right);
        QFETCH(QString, warning);
        ShowActive();
        if (!rightDirectory.isEmpty()) {
            // This switches the right chooser into other/, where link.gdb is listed.
            QVERIFY(form_->DirectoryListBox2->SetDirectory(tree_.Path(rightDirectory)));
        }
        Select(form_->FileListBox1, left);
        Select(form_->FileListBox2, right);
        form_->AppendLine(Side::Left, "előző");
        form_->AppendLine(Side::Right, "előző");
        form_->BitBtn2->setFocus();

        BoxRecorder recorder;
        QTest::mouseClick(form_->BitBtn1, Qt::LeftButton);

        QCOMPARE(recorder.boxes.size(), std::size_t{2});
        for (const auto& box : recorder.boxes) {
            QCOMPARE(box.text, warning);
            QCOMPARE(box.caption, QStringLiteral("FIGYELEM"));
            QCOMPARE(box.icon, QMessageBox::NoIcon);
            QCOMPARE(box.buttonCount, 1);
        }
        QVERIFY(form_->Memo1->toPlainText().isEmpty());
        QVERIFY(form_->Memo2->toPlainText().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->FileListBox1));
        // Refused before the busy state: the cursor was never touched, the choosers stay enabled.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY(form_->Panel1->isEnabled());
        QVERIFY(form_->Panel2->isEnabled());
    }

    // a.gdb is not a database, so the first connect of pass 1 fails. The expected text is computed
    // beforehand by an identical connect attempt.
    void failedComparisonShowsTheErrorAndLeavesTheArrow() {
        ShowActive();
        Select(form_->FileListBox1, "a.gdb");
        Select(form_->FileListBox2, "B.GDB");
        const std::string leftPath = tree_.Path("a.gdb").toStdString();
        QCOMPARE(form_->SelectedPath(Side::Left), leftPath);
        const QString expected = ConnectFailureText(leftPath);
        QVERIFY2(!expected.isEmpty(), "a file that is no database was opened");
        // The right pane's earlier line survives only because pass 2, which would clear it, never
        // starts.
        form_->AppendLine(Side::Right, "előző");

        BoxRecorder recorder;
        QTest::mouseClick(form_->BitBtn1, Qt::LeftButton);

        QCOMPARE(recorder.boxes.size(), std::size_t{1});
        QCOMPARE(recorder.boxes.front().text, expected);
        QCOMPARE(recorder.boxes.front().caption, QStringLiteral("Kvarnel"));
        QCOMPARE(recorder.boxes.front().icon, QMessageBox::Critical);
        // Pass 1 ran its ending steps; pass 2 never ran.
        QCOMPARE(PaneLines(form_->Memo1),
                 QStringList({kvarnel::report::kSeparator,
                              QString::fromUtf8(kvarnel::report::kFooter), ""}));
        QCOMPARE(PaneLines(form_->Memo2), QStringList({QString::fromUtf8("előző"), ""}));
        QVERIFY(form_->Panel1->isEnabled());
        QVERIFY(form_->Panel2->isEnabled());
        // The failed run leaves an arrow override rather than removing the override. This is why
        // cleanup resets the cursor.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        QVERIFY(cursor != nullptr);
        QCOMPARE(cursor->shape(), Qt::ArrowCursor);
        // The window goes on taking input.
        QVERIFY(form_->isVisible());
        // Clicking BitBtn2 afterwards hides the window. This shows that the window still handles
        // clicks after the error.
        QTest::mouseClick(form_->BitBtn2, Qt::LeftButton);
        QVERIFY(!form_->isVisible());
    }

private:
    // The focus checks depend on the window being active, so each test waits until the window
    // system activates it.
    void ShowActive() {
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // An empty entry clears the list's selection. Otherwise the entry must match exactly one item;
    // a missing or ambiguous name fails the comparison.
    static void Select(kvarnel::FileListBox* list, const QString& entry) {
        if (entry.isEmpty()) {
            list->clearSelection();
            return;
        }
        const auto found = list->findItems(entry, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
    }

    // The tree is created once for the test object, so the link made in initTestCase and these
    // files exist for every test. other/a.gdb shares a name with a.gdb but is a separate file.
    TempTree tree_{{"a.gdb", "B.GDB", "other/a.gdb"}, {"other"}};
    // This is replaced in init and destroyed in cleanup, so each test starts with a new window.
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(WindowServicesTest)
#include "window_services_test.moc"
