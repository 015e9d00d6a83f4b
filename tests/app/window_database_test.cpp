// The window over real database files: choose two files, press "Hasonlít", read the panes.

#include "app/bit_btn.h"
#include "app/directory_list_box.h"
#include "app/file_list_box.h"
#include "app/main_window.h"
#include "app/screen_cursor.h"
#include "report/report_lines.h"
#include "tests/app/test_support.h"
#include "tests/fixture/database_fixture.h"

#include <QPlainTextEdit>
#include <QtTest>

#include <filesystem>

#include <cstdlib>
#include <memory>

using kvarnel::TForm1;
using kvarnel::testing::BoxRecorder;

namespace {

// Report lines are built as std::string, while the panes hold QString, so each expected line is
// converted here.
QString Line(const std::string& text) { return QString::fromStdString(text); }

// The entry must appear exactly once under exactly this text before it becomes the list's current
// item; the comparison then reads the two lists' current entries.
void Select(kvarnel::FileListBox& list, const QString& entry) {
    const auto found = list.findItems(entry, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list.setCurrentItem(found.first());
}

}  // namespace

// Works on real database files built once in initTestCase. Each case starts with a new, shown and
// active window whose choosers look at dir_, chooses one file on each side, clicks Hasonlít and
// then checks both panes, the message boxes and the cursor.
class WindowDatabaseTest final : public QObject {
    Q_OBJECT

private slots:
    // STOCK2.GDB has everything STOCK.GDB has plus a QTY column and a SHELVES table. NOTES.GDB has
    // no database format at all, and ref/STOCK.GDB keeps only ID, so each difference shows up on
    // one side only.
    void initTestCase() {
        kvarnel::testing::FixLocale();
        // The last argument 1 overwrites any value already in the environment.
        setenv("KVARNEL_PASSWORD", "4711", 1);
        kvarnel::fixture::CreateDatabase(dir_.File("STOCK.GDB"), 3,
                                         {"CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(20))",
                                          "GRANT SELECT ON ITEMS TO KORVENT"});
        kvarnel::fixture::CreateDatabase(
            dir_.File("STOCK2.GDB"), 3,
            {"CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(20), QTY SMALLINT)",
             "CREATE TABLE SHELVES (ID INTEGER)", "GRANT SELECT ON ITEMS TO KORVENT"});
        kvarnel::fixture::WriteNotADatabase(dir_.File("NOTES.GDB"));
        // The reference copy of STOCK.GDB, one column short, under the same name elsewhere.
        std::filesystem::create_directory(dir_.File("ref"));
        kvarnel::fixture::CreateDatabase(dir_.File("ref/STOCK.GDB"), 3,
                                         {"CREATE TABLE ITEMS (ID INTEGER)",
                                          "GRANT SELECT ON ITEMS TO KORVENT"});
        // A dialect-1 pair, and a dialect-3 pair whose names only dialect 3 can write.
        const std::vector<std::string> d1 = {"CREATE TABLE T (A INTEGER, N INTEGER)",
                                             "GRANT ALL ON T TO KORVENT"};
        kvarnel::fixture::CreateDatabase(dir_.File("D1L.GDB"), 1, d1);
        kvarnel::fixture::CreateDatabase(
            dir_.File("D1R.GDB"), 1,
            {"CREATE TABLE T (A INTEGER)", "CREATE TABLE T1 (X INTEGER)",
             "CREATE TABLE T2 (X INTEGER)", "GRANT ALL ON T TO KORVENT",
             "GRANT ALL ON T1 TO KORVENT", "GRANT ALL ON T2 TO KORVENT"});
        kvarnel::fixture::CreateDatabase(
            dir_.File("D3L.GDB"), 3,
            {"CREATE TABLE \"lower\" (ID INTEGER, \"n\" INTEGER)",
             "GRANT ALL ON \"lower\" TO KORVENT"});
        kvarnel::fixture::CreateDatabase(
            dir_.File("D3R.GDB"), 3,
            {"CREATE TABLE \"lower\" (ID INTEGER, \"n\" VARCHAR(3), \"x\" INTEGER)",
             "GRANT ALL ON \"lower\" TO KORVENT"});
        QVERIFY(QDir::setCurrent(QString::fromStdString(dir_.Path())));
    }

    // Showing the window and waiting for it to become active lets the mouse clicks reach the
    // buttons.
    void init() {
        // A chooser's directory is the process's current one: every case starts in dir_.
        QVERIFY(QDir::setCurrent(QString::fromStdString(dir_.Path())));
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // The screen cursor is process-wide, so it is reset here; otherwise a cursor left busy by one
    // case would show up in the next case's arrow check.
    void cleanup() {
        form_.reset();
        kvarnel::ApplyScreenCursor(kvarnel::crDefault);
    }

    // Memo1 lists what the left file lacks compared with the right one, here the QTY column and
    // the SHELVES table, while Memo2 shows the reverse, which is empty between its separators. The
    // empty last element makes join end each pane with a newline.
    void comparesTwoRealFiles() {
        BoxRecorder boxes;
        Select(*form_->FileListBox1, "STOCK.GDB");
        Select(*form_->FileListBox2, "STOCK2.GDB");
        QTest::mouseClick(form_->BitBtn1, Qt::LeftButton);

        namespace report = kvarnel::report;
        const QString sep = report::kSeparator, foot = report::kFooter;
        QCOMPARE(form_->Memo1->toPlainText(),
                 QStringList({Line(report::Header("STOCK.GDB", "STOCK2.GDB")), sep,
                              Line(report::MissingField("QTY", "ITEMS")),
                              Line(report::MissingTable("SHELVES", "STOCK.GDB")), sep, foot, ""})
                     .join(u'\n'));
        QCOMPARE(form_->Memo2->toPlainText(),
                 QStringList({Line(report::Header("STOCK2.GDB", "STOCK.GDB")), sep, sep, foot, ""})
                     .join(u'\n'));
        QVERIFY(boxes.boxes.empty());
        // Once the comparison is done, the cursor is back to the arrow and both chooser panels are
        // enabled again.
        QCOMPARE(kvarnel::CurrentScreenCursor(), kvarnel::crArrow);
        QVERIFY(form_->Panel1->isEnabled());
        QVERIFY(form_->Panel2->isEnabled());

        // Both files were released: a second click compares them again.
        QTest::mouseClick(form_->BitBtn1, Qt::LeftButton);
        QVERIFY(form_->Memo1->toPlainText().contains(Line(report::MissingField("QTY", "ITEMS"))));
        QVERIFY(boxes.boxes.empty());
    }

    // Two different files of one name, the production file and its reference copy, are
    // compared as any pair; the headers name both by that name.
    void comparesTwoFilesOfOneNameInTwoDirectories() {
        // Changing the right directory with SetDirectory is what makes FileListBox2 list the ref
        // directory. The production copy has all of the reference, so Memo1 stays empty, and Memo2
        // reports the NAME column missing from the reference's ITEMS.
        BoxRecorder boxes;
        Select(*form_->FileListBox1, "STOCK.GDB");
        QVERIFY(form_->DirectoryListBox2->SetDirectory(QString::fromStdString(dir_.File("ref"))));
        Select(*form_->FileListBox2, "STOCK.GDB");
        QTest::mouseClick(form_->BitBtn1, Qt::LeftButton);

        namespace report = kvarnel::report;
        const QString sep = report::kSeparator, foot = report::kFooter;
        QVERIFY(boxes.boxes.empty());
        QCOMPARE(form_->Memo1->toPlainText(),
                 QStringList({Line(report::Header("STOCK.GDB", "STOCK.GDB")), sep, sep, foot, ""})
                     .join(u'\n'));
        QCOMPARE(form_->Memo2->toPlainText(),
                 QStringList({Line(report::Header("STOCK.GDB", "STOCK.GDB")), sep,
                              Line(report::MissingField("NAME", "ITEMS")), sep, foot, ""})
                     .join(u'\n'));
    }

    // The window keeps its connections for the whole session: what they met in one comparison
    // must not change the next one's result.
    void resultsDoNotDependOnEarlierComparisons() {
        // compare returns both panes joined by a newline. The dialect-3 pair is compared once on a
        // window that has just compared a dialect-1 pair and once on a fresh window, and the two
        // texts must match. The quoted lower-case names must be read as written: "x" missing, "n"
        // of another type, and "lower" never reported as unreadable.
        BoxRecorder boxes;
        auto compare = [](TForm1& form, const QString& left, const QString& right) {
            Select(*form.FileListBox1, left);
            Select(*form.FileListBox2, right);
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            return form.Memo1->toPlainText() + u'\n' + form.Memo2->toPlainText();
        };
        const QString dialect1 = compare(*form_, "D1L.GDB", "D1R.GDB");
        QVERIFY2(dialect1.contains(Line(kvarnel::report::MissingTable("T1", "D1L.GDB"))),
                 qPrintable(dialect1));
        const QString afterDialect1 = compare(*form_, "D3L.GDB", "D3R.GDB");

        // A second, local window alongside form_; it is shown but not waited on for activation,
        // because its clicks go straight to its button.
        TForm1 fresh;
        fresh.show();
        const QString freshStart = compare(fresh, "D3L.GDB", "D3R.GDB");
        QCOMPARE(afterDialect1, freshStart);
        namespace report = kvarnel::report;
        QVERIFY2(freshStart.contains(Line(report::MissingField("x", "lower"))),
                 qPrintable(freshStart));
        QVERIFY2(freshStart.contains(Line(report::TypeDiffers("n", "lower"))),
                 qPrintable(freshStart));
        QVERIFY(!freshStart.contains(Line(report::TableUnreadable("lower"))));
        QVERIFY(boxes.boxes.empty());
    }

    // Memo2 is filled in advance to show that a failed open leaves it untouched. Memo1 keeps only
    // the separator and footer, the box names the file's full path, and the cursor returns to the
    // arrow.
    void aFileThatIsNotADatabaseIsReportedInTheErrorBox() {
        BoxRecorder boxes;
        form_->Memo2->setPlainText(QStringLiteral("earlier report"));
        Select(*form_->FileListBox1, "NOTES.GDB");
        Select(*form_->FileListBox2, "STOCK.GDB");
        QTest::mouseClick(form_->BitBtn1, Qt::LeftButton);

        // QTRY_COMPARE waits, because the recorder only polls for open boxes every 10 ms.
        QTRY_COMPARE(boxes.boxes.size(), std::size_t{1});
        const auto& box = boxes.boxes.front();
        QCOMPARE(box.caption, QStringLiteral("Kvarnel"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.text, QString::fromStdString("file " + dir_.File("NOTES.GDB") +
                                                  " is not a valid database."));
        QCOMPARE(form_->Memo1->toPlainText(),
                 QString(kvarnel::report::kSeparator) + u'\n' + kvarnel::report::kFooter + u'\n');
        QCOMPARE(form_->Memo2->toPlainText(), QStringLiteral("earlier report"));
        QCOMPARE(kvarnel::CurrentScreenCursor(), kvarnel::crArrow);
    }

private:
    // Holds every database made in initTestCase; File gives a path inside it as a std::string.
    kvarnel::fixture::TempDir dir_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(WindowDatabaseTest)
#include "window_database_test.moc"
