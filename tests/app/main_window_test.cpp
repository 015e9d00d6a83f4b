// The main window's layout, names, frame, fonts, tab order, placement and the Exit button.

#include "app/main_window.h"
#include "app/bit_btn.h"
#include "app/file_list_box.h"
#include "tests/app/test_support.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QtTest>

#include <memory>

using kvarnel::TForm1;
using kvarnel::testing::BoxRecorder;
using kvarnel::testing::TempTree;

// Runs as one Qt Test object: initTestCase once, then each test function between init and cleanup,
// so every case meets a freshly built, never-shown TForm1 unless it calls ShowActive itself.
// Before any form exists, the current directory is switched to a temporary tree holding only an
// empty a.gdb, so what the choosers show does not depend on where the test was started.
class MainWindowTest final : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first form is built: the locale is fixed first because the choosers'
    // order follows it, and switching to the tree fails the whole run if the temporary directory
    // could not be made.
    void initTestCase() {
        kvarnel::testing::FixLocale();
        QVERIFY(tree_.IsValid());
        QVERIFY(QDir::setCurrent(tree_.Path()));
    }

    // Called before each test function, and for data-driven ones before each row, so no case sees
    // focus, text or visibility left behind by another.
    void init() { form_ = std::make_unique<TForm1>(); }
    // Destroying the form here closes any window a case showed before the next one starts.
    void cleanup() { form_.reset(); }

    // Each row gives a control's name, its parent's object name and its rectangle in the parent's
    // coordinates. The two chooser panels are 425 wide, Panel2 starting at 427 and ending at pixel
    // 851, and Panel3 starts at 264 and is 312 high, so the three together fill exactly the 852 by
    // 576 client area.
    void controlGeometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Panel1") << "Panel1"
                                << "Form1" << QRect(0, 0, 425, 264);
        QTest::newRow("Panel2") << "Panel2"
                                << "Form1" << QRect(427, 0, 425, 264);
        QTest::newRow("Panel3") << "Panel3"
                                << "Form1" << QRect(0, 264, 852, 312);
        QTest::newRow("DriveComboBox1") << "DriveComboBox1"
                                        << "Panel1" << QRect(8, 32, 410, 19);
        QTest::newRow("DirectoryListBox1") << "DirectoryListBox1"
                                           << "Panel1" << QRect(8, 56, 200, 177);
        QTest::newRow("FileListBox1") << "FileListBox1"
                                      << "Panel1" << QRect(216, 56, 200, 177);
        QTest::newRow("Label3") << "Label3"
                                << "Panel1" << QRect(8, 240, 410, 13);
        QTest::newRow("DriveComboBox2") << "DriveComboBox2"
                                        << "Panel2" << QRect(8, 32, 410, 19);
        QTest::newRow("DirectoryListBox2") << "DirectoryListBox2"
                                           << "Panel2" << QRect(8, 56, 200, 177);
        QTest::newRow("FileListBox2") << "FileListBox2"
                                      << "Panel2" << QRect(216, 56, 200, 177);
        QTest::newRow("Label4") << "Label4"
                                << "Panel2" << QRect(8, 240, 410, 13);
        QTest::newRow("BitBtn1") << "BitBtn1"
                                 << "Panel3" << QRect(366, 4, 120, 33);
        QTest::newRow("Memo1") << "Memo1"
                               << "Panel3" << QRect(4, 42, 420, 265);
        QTest::newRow("BitBtn2") << "BitBtn2"
                                 << "Panel3" << QRect(773, 4, 75, 33);
        QTest::newRow("Memo2") << "Memo2"
                               << "Panel3" << QRect(428, 42, 420, 265);
    }

    // A name found twice or not at all fails on the count before the geometry is read, so a
    // duplicated or renamed control is reported as such rather than as a wrong rectangle.
    void controlGeometry() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        const QList<QWidget*> found = form_->findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->parentWidget()->objectName(), parent);
        QCOMPARE(found.first()->geometry(), geometry);
    }

    // For BitBtn1 at x 366 and width 120 the right edge is 485, so the centre is (366 + 485) / 2 =
    // 425 in integer division, and 425 + 1 = 426 = 852 / 2.
    void layoutLinesUp() {
        // The Compare button sits on the window's middle line; Exit ends where the right pane
        // ends; a 2 pixel strip of window shows between the chooser panels.
        QCOMPARE(form_->BitBtn1->geometry().center().x() + 1, TForm1::kClientWidth / 2);
        // Exit's right edge is 773 + 75 - 1 = 847, and Memo2's is 428 + 420 - 1 = 847.
        QCOMPARE(form_->BitBtn2->geometry().right(), form_->Memo2->geometry().right());
        // Panel1's right edge is 0 + 425 - 1 = 424, and Panel2 starts at 427, so 427 - 424 - 1
        // leaves pixels 425 and 426 uncovered.
        QCOMPARE(form_->Panel2->x() - form_->Panel1->geometry().right() - 1, 2);
    }

    // The rectangle is the designed place and smallest size; the texts are the window's Hungarian
    // titles above the left and right choosers.
    void titleLabels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label1") << "Label1"
                                << "Panel1" << QRect(12, 8, 74, 13)
                                << QString::fromUtf8("Mit hasonlít?");
        QTest::newRow("Label2") << "Label2"
                                << "Panel2" << QRect(12, 8, 90, 13)
                                << QString::fromUtf8("Mihez hasonlít?");
    }

    // The two titles are bold at 11 pixels, unlike the rest of the window. Position and height
    // must match exactly, but the width may grow beyond the designed 74 or 90 so that the text
    // fits in whatever font is actually available.
    void titleLabels() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        auto* label = form_->findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        QCOMPARE(label->parentWidget()->objectName(), parent);
        QCOMPARE(label->text(), text);
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pixelSize(), 11);
        // At its place, at least its size, and wide enough for the whole text in its font.
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->height(), geometry.height());
        QVERIFY(label->width() >= geometry.width());
        QVERIFY(label->width() >= QFontMetrics(label->font()).horizontalAdvance(text));
    }

    // Each of the seventeen widget names must occur exactly once among the form's descendants. The
    // form also needs two distinct database objects, and its four ListBox members must start
    // empty; adding their counts checks all four in one comparison.
    void everyComponentHasItsName() {
        const QStringList names{"Panel1",
                                "Panel2",
                                "Panel3",
                                "Label1",
                                "Label2",
                                "DriveComboBox1",
                                "DirectoryListBox1",
                                "FileListBox1",
                                "Label3",
                                "DriveComboBox2",
                                "DirectoryListBox2",
                                "FileListBox2",
                                "Label4",
                                "Memo1",
                                "BitBtn1",
                                "BitBtn2",
                                "Memo2"};
        for (const QString& name : names) {
            QVERIFY2(form_->findChildren<QWidget*>(name).size() == 1, qPrintable(name));
        }
        QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
        QVERIFY(form_->IBDatabase1 != nullptr);
        QVERIFY(form_->IBDatabase2 != nullptr);
        QVERIFY(form_->IBDatabase1 != form_->IBDatabase2);
        QCOMPARE(form_->ListBox1.Count() + form_->ListBox2.Count() + form_->ListBox3.Count() +
                     form_->ListBox4.Count(),
                 0);
    }

    // The flags are compared whole, so the window has a title, a system menu and a close button
    // and nothing else; the Dialog type keeps it off the taskbar's minimise and maximise
    // treatment. Fixed minimum and maximum sizes equal to the size are what make the frame refuse
    // resizing.
    void windowFrame() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("...:: Kvarnel ::..."));
        const Qt::WindowFlags expected = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;
        QCOMPARE(form_->windowFlags(), expected);
        QVERIFY(!form_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!form_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Not resizable: the client area is fixed.
        QCOMPARE(form_->size(), QSize(852, 576));
        QCOMPARE(form_->minimumSize(), QSize(852, 576));
        QCOMPARE(form_->maximumSize(), QSize(852, 576));
    }

    // The window asks for an 11-pixel regular sans-serif font; QFontInfo reports what was actually
    // resolved, so the check fails if no installed family can give that pixel size.
    void windowFont() {
        const QFont font = form_->font();
        QCOMPARE(font.pixelSize(), 11);
        QVERIFY(!font.bold());
        QVERIFY(!font.italic());
        QCOMPARE(font.styleHint(), QFont::SansSerif);
        // A font is there to draw with, and the controls inherit it.
        QVERIFY(!QFontInfo(font).family().isEmpty());
        QCOMPARE(QFontInfo(font).pixelSize(), 11);
        // These sample controls set no font of their own, so they inherit the window's regular
        // weight, unlike Label1 and Label2, which are made bold.
        for (const char* name : {"Label3", "Label4", "FileListBox1", "Memo2", "BitBtn1"}) {
            QWidget* widget = form_->findChild<QWidget*>(name);
            QCOMPARE(widget->font().pixelSize(), 11);
            QVERIFY2(!widget->font().bold(), name);
        }
    }

    // All three panels draw the same one-pixel raised panel frame.
    void panels() {
        for (QFrame* panel : {form_->Panel1, form_->Panel2, form_->Panel3}) {
            QCOMPARE(panel->frameShape(), QFrame::Panel);
            QCOMPARE(panel->frameShadow(), QFrame::Raised);
            QCOMPARE(panel->lineWidth(), 1);
        }
    }

    // The expected captions of the Compare and Exit buttons.
    void buttons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("BitBtn1") << "BitBtn1" << QString::fromUtf8("Hasonlít");
        QTest::newRow("BitBtn2") << "BitBtn2" << QString::fromUtf8("Kilép");
    }

    // Neither button may be default or auto-default, so Enter typed in another control presses
    // neither of them; enterPressesOnlyTheFocusedButton relies on this. The icon must exist and be
    // at most 16 pixels wide.
    void buttons() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        auto* button = form_->findChild<QPushButton*>(name);
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), text);
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->iconSize().width() <= 16);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }

    // Both report panes are read-only, never wrap, always show both scroll bars, and start empty
    // before any comparison.
    void reportPanes() {
        for (QPlainTextEdit* memo : {form_->Memo1, form_->Memo2}) {
            QVERIFY(memo->isReadOnly());
            QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
            QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QVERIFY(memo->toPlainText().isEmpty());
        }
    }

    // The ten focusable controls in tab order; labels and panels take no focus. Tab from the last
    // wraps to the first: at step 10, 10 % 10 selects order[0]. The backward loop then starts from
    // DriveComboBox1, so its first Backtab must land on Memo2 (order[9]) and the walk ends back at
    // order[0].
    void tabOrderCycles() {
        const QStringList order{"DriveComboBox1",    "DirectoryListBox1",
                                "FileListBox1",      "DriveComboBox2",
                                "DirectoryListBox2", "FileListBox2",
                                "BitBtn1",           "Memo1",
                                "BitBtn2",           "Memo2"};
        // Focus goes to the first control only once the window is shown and active, so the form
        // must be shown before anything is read.
        ShowActive();
        // The first control in tab order has the focus when the window first becomes active.
        QTRY_COMPARE(FocusName(), order.first());
        for (int step = 1; step <= order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(FocusName(), order[step % order.size()]);
        }
        for (int step = order.size() - 1; step >= 0; --step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(FocusName(), order[step]);
        }
    }

    // Each row gives the desktop, the window's outer frame size and the expected top-left corner,
    // which is half the difference in each direction with the remainder dropped. Centred: (1280 -
    // 860) / 2 = 210 and (800 - 600) / 2 = 100. Odd: (1281 - 860) / 2 = 210.5, giving 210. Two
    // monitors: (3840 - 858) / 2 = 1491 and (1080 - 602) / 2 = 239. On the small desktop the
    // halves would be -29 and -1, yet the result is 0, 0.
    void placement_data() {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("centred") << QRect(0, 0, 1280, 800) << QSize(860, 600) << QPoint(210, 100);
        QTest::newRow("odd remainder dropped")
            << QRect(0, 0, 1281, 801) << QSize(860, 600) << QPoint(210, 100);
        QTest::newRow("two monitors side by side")
            << QRect(0, 0, 3840, 1080) << QSize(858, 602) << QPoint(1491, 239);
        QTest::newRow("desktop smaller than the window")
            << QRect(0, 0, 800, 600) << QSize(858, 602) << QPoint(0, 0);
        QTest::newRow("exact fit") << QRect(0, 0, 858, 602) << QSize(858, 602) << QPoint(0, 0);
    }

    // DesktopCentre is a plain function of two sizes, so these rows need neither a shown window
    // nor a real screen.
    void placement() {
        QFETCH(QRect, desktop);
        QFETCH(QSize, outer);
        QFETCH(QPoint, expected);
        QCOMPARE(kvarnel::DesktopCentre(desktop, outer), expected);
    }

    // The expected corner is computed from the virtual desktop spanning all screens and from the
    // frame size measured after showing, then compared with where the frame actually sits.
    void placedWhenShown() {
        ShowActive();
        const QPoint expected = kvarnel::DesktopCentre(form_->screen()->virtualGeometry(),
                                                       form_->frameGeometry().size());
        QCOMPARE(form_->frameGeometry().topLeft(), expected);
    }

    // The recorder would catch any message box the Exit button opened; the button must hide the
    // window without asking anything.
    void exitButtonCloses() {
        BoxRecorder boxes;
        ShowActive();
        QTest::mouseClick(form_->BitBtn2, Qt::LeftButton);
        QVERIFY(!form_->isVisible());
        QVERIFY(boxes.boxes.empty());
    }

    void enterPressesOnlyTheFocusedButton() {
        BoxRecorder boxes;  // a Compare pressed by mistake would show its warnings here
        ShowActive();
        // Escape and Enter elsewhere press nothing: the window stays.
        form_->FileListBox1->setFocus();
        QTest::keyClick(form_->FileListBox1, Qt::Key_Escape);
        QTest::keyClick(form_->FileListBox1, Qt::Key_Return);
        QVERIFY(form_->isVisible());
        QVERIFY(boxes.boxes.empty());
        form_->BitBtn2->setFocus();
        QTest::keyClick(form_->BitBtn2, Qt::Key_Escape);
        QVERIFY(form_->isVisible());
        // Return presses a button only while that button has the focus, and on Exit it hides the
        // window.
        QTest::keyClick(form_->BitBtn2, Qt::Key_Return);
        QVERIFY(!form_->isVisible());
    }

    // close() returning true means the close was accepted at once, with no confirmation box in
    // between.
    void closingAsksNoQuestion() {
        BoxRecorder boxes;
        ShowActive();
        QVERIFY(form_->close());
        QVERIFY(!form_->isVisible());
        QVERIFY(boxes.boxes.empty());
    }

private:
    // Showing alone is not enough for the focus checks; the helper waits until the window manager
    // reports the window active.
    void ShowActive() {
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // Returns an empty name when nothing has focus, so the comparison fails with a readable value
    // instead of dereferencing null.
    static QString FocusName() {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QString();
    }

    // Built together with the test object, before initTestCase, and removed with it after the last
    // case.
    TempTree tree_{{"a.gdb"}};
    std::unique_ptr<TForm1> form_;
};

// QTEST_MAIN builds the QApplication and runs the slots; the moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
