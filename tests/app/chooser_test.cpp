// The choosers: drive list, directory list, file list and directory label, alone and in the
// window.

#include "app/directory_label.h"
#include "app/directory_list_box.h"
#include "app/drive_combo_box.h"
#include "app/file_list_box.h"
#include "app/main_window.h"
#include "app/screen_cursor.h"
#include "tests/app/test_support.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using kvarnel::DirectoryListBox;
using kvarnel::DriveComboBox;
using kvarnel::FileListBox;
using kvarnel::Side;
using kvarnel::TForm1;
using kvarnel::Volume;
using kvarnel::testing::TempTree;

// Registers the vector type with Qt's meta-type system so that listedDrives_data can put it in a
// QTest data column and listedDrives can read it back with QFETCH.
Q_DECLARE_METATYPE(std::vector<Volume>)

namespace {

// Collects every row's text in row order so that a whole list can be checked with one QCOMPARE. It
// takes any QListWidget, and both the file list and the directory list are passed to it.
QStringList Entries(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        texts.append(list.item(row)->text());
    }
    return texts;
}

// Requires exactly one row whose text equals entry and makes it current, which the tests then read
// back as the selection. If the comparison fails, QCOMPARE returns only from this helper; the
// calling test goes on but is already marked as failed.
void Select(FileListBox& list, const QString& entry) {
    const auto found = list.findItems(entry, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list.setCurrentItem(found.first());
}

// Double-clicks the directory list's row that shows text.
void DoubleClickRow(DirectoryListBox& list, const QString& text) {
    // The click is sent to the viewport because an item view receives its mouse events there. The
    // row must be laid out and visible, or its centre point misses it.
    const auto found = list.findItems(text, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    const QPoint at = list.visualItemRect(found.first()).center();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// Each private slot is one test, run in order by QtTest. Tests that need the whole window keep it
// in form_, and cleanup destroys it after each test.
class ChooserTest final : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test.
    void initTestCase() { kvarnel::testing::FixLocale(); }

    // Runs after every test. Destroying the window lets the next test build a fresh one from its
    // own current directory. Resetting the cursor keeps a cursor set by one test from leaking into
    // the next test's expectations.
    void cleanup() {
        form_.reset();
        kvarnel::ApplyScreenCursor(kvarnel::crDefault);
    }

    // Only a.gdb and B.GDB are listed: c.txt has another extension, .d.gdb is hidden, and e.gdb is
    // a directory, so it appears in the directory lists instead. Both sides open in the process's
    // current directory with nothing selected.
    void bothChoosersStartInTheCurrentDirectory() {
        TempTree tree({"a.gdb", "B.GDB", "c.txt", ".d.gdb"}, {"e.gdb"});
        QVERIFY(QDir::setCurrent(tree.Path()));
        form_ = std::make_unique<TForm1>();
        for (FileListBox* files : {form_->FileListBox1, form_->FileListBox2}) {
            QCOMPARE(Entries(*files), QStringList({"a.gdb", "B.GDB"}));
            QCOMPARE(files->Directory(), tree.Path());
            QVERIFY(files->selectedItems().isEmpty());
        }
        for (DirectoryListBox* dirs : {form_->DirectoryListBox1, form_->DirectoryListBox2}) {
            QCOMPARE(dirs->Directory(), tree.Path());
            // e.gdb is the tree's only subdirectory, so it is the last row, after the rows of the
            // path.
            QCOMPARE(dirs->item(dirs->count() - 1)->text(), QStringLiteral("e.gdb"));
        }
        // Label3 belongs to the left side and Label4 to the right. Both start with the same
        // directory, shortened to the 410-pixel label width.
        QCOMPARE(form_->Label3->text(), ShortenedInLabel(tree.Path()));
        QCOMPARE(form_->Label4->text(), form_->Label3->text());
        QVERIFY(form_->SelectedPath(Side::Left).empty());
        QVERIFY(form_->SelectedPath(Side::Right).empty());
    }

    // The extension .gdb matches in any case, but only as the last extension. A name that begins
    // with a dot is never listed, not even ".gdb".
    void mask_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("lower case") << "shop.gdb" << true;
        QTest::newRow("upper case") << "SHOP.GDB" << true;
        QTest::newRow("mixed case") << "Shop.Gdb" << true;
        QTest::newRow("two dots") << "shop.old.gdb" << true;
        QTest::newRow("other extension") << "shop.txt" << false;
        QTest::newRow("longer extension") << "shop.gdbx" << false;
        QTest::newRow("extension in the middle") << "shop.gdb.bak" << false;
        QTest::newRow("no dot") << "shopgdb" << false;
        QTest::newRow("hidden") << ".shop.gdb" << false;
        QTest::newRow("hidden, extension only") << ".gdb" << false;
    }

    void mask() {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QCOMPARE(FileListBox::MatchesMask(name), listed);
    }

    // The root row checks that joining onto "/" gives "/B.GDB" and not a doubled slash.
    void joinPath_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        QTest::newRow("directory") << "/data"
                                   << "B.GDB"
                                   << "/data/B.GDB";
        QTest::newRow("deeper directory") << "/data/old"
                                          << "B.GDB"
                                          << "/data/old/B.GDB";
        QTest::newRow("root, a single slash") << "/"
                                              << "B.GDB"
                                              << "/B.GDB";
    }

    void joinPath() {
        QFETCH(QString, directory);
        QFETCH(QString, entry);
        QFETCH(QString, path);
        QCOMPARE(FileListBox::JoinPath(directory, entry), path);
    }

    // SelectedPath returns a std::string, so it is converted for comparison. An empty string means
    // that side has nothing selected.
    void selectedPathInADirectory() {
        TempTree tree({"a.gdb", "B.GDB"});
        QVERIFY(QDir::setCurrent(tree.Path()));
        form_ = std::make_unique<TForm1>();
        Select(*form_->FileListBox1, "B.GDB");
        QCOMPARE(QString::fromStdString(form_->SelectedPath(Side::Left)), tree.Path("B.GDB"));
        QVERIFY(form_->SelectedPath(Side::Right).empty());
        // Read anew at every call.
        form_->FileListBox1->clearSelection();
        QVERIFY(form_->SelectedPath(Side::Left).empty());
    }

    void selectedPathAtTheRoot() {
        TempTree tree;
        QVERIFY(QDir::setCurrent(tree.Path()));
        // A file list built on its own reads the process's current directory, which is why the
        // test sets it first.
        FileListBox files;
        files.SetDirectory(QStringLiteral("/"));
        QCOMPARE(files.Directory(), QStringLiteral("/"));
        // Setting the list's directory also changes the process's current directory, here to the
        // root.
        QCOMPARE(QDir::currentPath(), QStringLiteral("/"));
        QVERIFY(files.SelectedPath().isEmpty());
        // The root rarely holds a database; when it does, its path has a single slash.
        if (files.count() > 0) {
            files.setCurrentRow(0);
            QCOMPARE(files.SelectedPath(), u'/' + files.item(0)->text());
        }
    }

    // The window is shown and the test waits for it to be exposed, because DoubleClickRow sends
    // real mouse events that need rows with a place on screen. Entering a subdirectory on the left
    // moves the left file list and clears its selection. The right side keeps both its directory
    // and its selection.
    void enteringADirectoryDropsOnlyThatChoosersSelection() {
        TempTree tree({"a.gdb", "B.GDB", "sub/c.gdb"}, {"sub"});
        QVERIFY(QDir::setCurrent(tree.Path()));
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        Select(*form_->FileListBox1, "a.gdb");
        Select(*form_->FileListBox2, "B.GDB");

        // The left directory list is linked to the left file list, so entering "sub" there rereads
        // FileListBox1 from the subdirectory.
        DoubleClickRow(*form_->DirectoryListBox1, "sub");
        QCOMPARE(form_->DirectoryListBox1->Directory(), tree.Path("sub"));
        QCOMPARE(form_->FileListBox1->Directory(), tree.Path("sub"));
        QCOMPARE(Entries(*form_->FileListBox1), QStringList({"c.gdb"}));
        QVERIFY(form_->SelectedPath(Side::Left).empty());
        QCOMPARE(QString::fromStdString(form_->SelectedPath(Side::Right)), tree.Path("B.GDB"));
        QCOMPARE(form_->DirectoryListBox2->Directory(), tree.Path());

        // Back again: the list is read anew, nothing selected.
        DoubleClickRow(*form_->DirectoryListBox1, tree.Path().section(u'/', -1));
        QCOMPARE(form_->FileListBox1->Directory(), tree.Path());
        QVERIFY(form_->SelectedPath(Side::Left).empty());
        QCOMPARE(QString::fromStdString(form_->SelectedPath(Side::Right)), tree.Path("B.GDB"));
    }

    void aFileCreatedLaterShowsOnlyWhenItsDirectoryIsEnteredAnew() {
        // TempTree takes the files to create first and the directories second.
        TempTree tree({"a.gdb"}, {"sub"});
        QVERIFY(QDir::setCurrent(tree.Path()));
        DirectoryListBox dirs;
        FileListBox files;
        // Linking the lists makes every directory the directory list enters be read into the file
        // list as well.
        dirs.SetFileList(&files);
        Select(files, "a.gdb");
        // The file is created after the list was read. The list does not watch the directory, so
        // the entries stay as they were.
        tree.AddFile("late.gdb");
        QCOMPARE(Entries(files), QStringList({"a.gdb"}));

        // Entering the directory it is in already reads nothing: the selection stays.
        QVERIFY(dirs.SetDirectory(tree.Path()));
        QCOMPARE(Entries(files), QStringList({"a.gdb"}));
        QCOMPARE(files.SelectedPath(), tree.Path("a.gdb"));

        // Leaving and coming back forces a fresh read. The late file then appears, and the old
        // selection is gone.
        QVERIFY(dirs.SetDirectory(tree.Path("sub")));
        QVERIFY(dirs.SetDirectory(tree.Path()));
        QCOMPARE(Entries(files), QStringList({"a.gdb", "late.gdb"}));
        QVERIFY(files.SelectedPath().isEmpty());
    }

    void directoriesDifferingOnlyInCaseCountAsTheSame() {
        // Both spellings exist side by side, so this needs a case-sensitive file system. Asking
        // for "data" while in "Data" counts as the same directory, so neither the directory nor
        // the entries change, and y.gdb is never read.
        TempTree tree({"Data/x.gdb", "data/y.gdb"}, {"Data", "data"});
        QVERIFY(QDir::setCurrent(tree.Path("Data")));
        FileListBox files;
        QCOMPARE(Entries(files), QStringList({"x.gdb"}));
        files.SetDirectory(tree.Path("data"));
        QCOMPARE(files.Directory(), tree.Path("Data"));
        QCOMPARE(Entries(files), QStringList({"x.gdb"}));
    }

    // Every chooser shares the process's current directory: reading a directory makes it current.
    // This is why each test sets the current directory before building a chooser.
    void readingSetsTheCurrentDirectory() {
        TempTree tree({}, {"one", "two"});
        QVERIFY(QDir::setCurrent(tree.Path("one")));
        FileListBox files;
        files.SetDirectory(tree.Path("two"));
        QCOMPARE(QDir::currentPath(), tree.Path("two"));
    }

    // Sorting ignores case, so "Alpha", "BRAVO", "charlie" and "delta" keep their spellings and
    // the .txt file is left out. The checks also fix the row height at 13 pixels and allow one
    // selected row at a time.
    void fileListOrderIgnoresCase() {
        TempTree tree({"delta.gdb", "Alpha.GDB", "charlie.gdb", "BRAVO.gdb", "echo.txt"});
        QVERIFY(QDir::setCurrent(tree.Path()));
        FileListBox files;
        QCOMPARE(Entries(files),
                 QStringList({"Alpha.GDB", "BRAVO.gdb", "charlie.gdb", "delta.gdb"}));
        QCOMPARE(files.sizeHintForRow(0), 13);
        QCOMPARE(files.selectionMode(), QAbstractItemView::SingleSelection);
    }

    // Hidden subdirectories are left out, and the rest are sorted ignoring case. The rows are "/",
    // then one row per component of the current path, then the subdirectories.
    void directoryListEntries() {
        TempTree tree({}, {"deep/beta", "deep/Alpha", "deep/.hidden", "deep/Gamma"});
        QVERIFY(QDir::setCurrent(tree.Path("deep")));
        DirectoryListBox dirs;
        // SkipEmptyParts drops the empty piece before the leading slash, so the count is the
        // number of path components. For example, "/tmp/t/deep" gives "tmp", "t", "deep".
        const QStringList path = tree.Path("deep").split(u'/', Qt::SkipEmptyParts);
        QStringList expected{"/"};
        expected += path;
        expected += QStringList{"Alpha", "beta", "Gamma"};
        QCOMPARE(Entries(dirs), expected);

        // Row 0 is "/", so the current directory's row index equals the component count. With
        // "/tmp/t/deep" that is row 3.
        const int current = static_cast<int>(path.size());
        QCOMPARE(dirs.currentRow(), current);
        QCOMPARE(dirs.item(current)->data(DirectoryListBox::PathRole).toString(),
                 tree.Path("deep"));
        for (int row = 0; row < dirs.count(); ++row) {
            const QListWidgetItem* item = dirs.item(row);
            // Rows above the current one show ancestors, the current row has its own icon, and all
            // rows below it show subdirectories.
            const QIcon& icon = row < current    ? dirs.PathIcon()
                                : row == current ? dirs.CurrentIcon()
                                                 : dirs.SubdirectoryIcon();
            QCOMPARE(item->icon().cacheKey(), icon.cacheKey());
            // The depth of an ancestor row and of the current row is its row index. Every
            // subdirectory sits one level deeper: with current row 3, rows 4, 5 and 6 all have
            // depth 4.
            QCOMPARE(item->data(DirectoryListBox::DepthRole).toInt(), std::min(row, current + 1));
        }
        QCOMPARE(dirs.item(current + 1)->data(DirectoryListBox::PathRole).toString(),
                 tree.Path("deep/Alpha"));
        // Different cache keys show only that these are three separate QIcon objects; the image
        // comparisons below check the pictures themselves.
        QVERIFY(dirs.PathIcon().cacheKey() != dirs.CurrentIcon().cacheKey());
        QVERIFY(dirs.CurrentIcon().cacheKey() != dirs.SubdirectoryIcon().cacheKey());
        QVERIFY(dirs.PathIcon().cacheKey() != dirs.SubdirectoryIcon().cacheKey());
        // Three pictures that look different, not three names for one.
        const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
        QVERIFY(image(dirs.PathIcon()) != image(dirs.CurrentIcon()));
        QVERIFY(image(dirs.CurrentIcon()) != image(dirs.SubdirectoryIcon()));
        QVERIFY(image(dirs.PathIcon()) != image(dirs.SubdirectoryIcon()));
        // Rows in the directory list are 16 pixels high, against 13 in the file list.
        QCOMPARE(dirs.sizeHintForRow(0), 16);
    }

    // At the root the single row is both the root and the current directory, so it carries the
    // current-directory icon and not the ancestor icon.
    void rootDirectoryList() {
        QVERIFY(QDir::setCurrent(QStringLiteral("/")));
        DirectoryListBox dirs;
        QCOMPARE(dirs.Directory(), QStringLiteral("/"));
        QCOMPARE(dirs.item(0)->text(), QStringLiteral("/"));
        QCOMPARE(dirs.currentRow(), 0);
        QCOMPARE(dirs.item(0)->icon().cacheKey(), dirs.CurrentIcon().cacheKey());
    }

    // A single click and the arrow keys move only the highlight. Return enters the highlighted
    // row, and a double-click enters the row clicked.
    void onlyDoubleClickAndEnterEnter() {
        TempTree tree({}, {"alpha", "beta"});
        QVERIFY(QDir::setCurrent(tree.Path()));
        DirectoryListBox dirs;
        // A fixed size gives the rows a known place inside the viewport for the clicks.
        dirs.resize(200, 177);
        dirs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dirs));
        const auto beta = dirs.findItems("beta", Qt::MatchExactly).first();

        QTest::mouseClick(dirs.viewport(), Qt::LeftButton, {}, dirs.visualItemRect(beta).center());
        QCOMPARE(dirs.currentItem()->text(), QStringLiteral("beta"));
        // "alpha" sorts just above "beta", so Up moves the highlight there without entering it.
        QTest::keyClick(&dirs, Qt::Key_Up);
        QCOMPARE(dirs.currentItem()->text(), QStringLiteral("alpha"));
        QCOMPARE(dirs.Directory(), tree.Path());

        QTest::keyClick(&dirs, Qt::Key_Return);
        QCOMPARE(dirs.Directory(), tree.Path("alpha"));
        // An ancestor row is labelled by the last component of its path, so for a tree at
        // "/tmp/abc" this double-clicks the row "abc" to go back up.
        DoubleClickRow(dirs, tree.Path().section(u'/', -1));
        QCOMPARE(dirs.Directory(), tree.Path());
    }

    // If entering a directory fails, the chooser stays in its directory and rebuilds its rows. The
    // label keeps its text, and the file list keeps its selection.
    void aDirectoryThatCannotBeEnteredLeavesTheChooser() {
        TempTree tree({"a.gdb"}, {"gone", "stays"});
        QVERIFY(QDir::setCurrent(tree.Path()));
        QLabel label;
        // The label is given the same 410-pixel width that the window's labels are shortened to.
        label.resize(410, 13);
        DirectoryListBox dirs;
        FileListBox files;
        dirs.SetDirLabel(&label);
        dirs.SetFileList(&files);
        Select(files, "a.gdb");
        const QString shown = label.text();
        // The directory is removed after the list was read, so its row is stale when Return is
        // pressed.
        QVERIFY(QDir(tree.Path()).rmdir("gone"));

        dirs.setCurrentItem(dirs.findItems("gone", Qt::MatchExactly).first());
        QTest::keyClick(&dirs, Qt::Key_Return);
        QCOMPARE(dirs.Directory(), tree.Path());
        // Rebuilt: the removed directory is no longer listed.
        QVERIFY(dirs.findItems("gone", Qt::MatchExactly).isEmpty());
        QCOMPARE(dirs.item(dirs.count() - 1)->text(), QStringLiteral("stays"));
        QCOMPARE(label.text(), shown);
        QCOMPARE(files.SelectedPath(), tree.Path("a.gdb"));
    }

    // Typed keys build a prefix, and the first name that begins with it is selected. For example,
    // "b" picks beta.gdb ahead of bravo.gdb, and "br" picks bravo.gdb. Backspace drops the last
    // key and selects again.
    void typeAheadInTheFileList() {
        TempTree tree({"alpha.gdb", "beta.gdb", "bravo.gdb", "charlie.gdb"});
        QVERIFY(QDir::setCurrent(tree.Path()));
        FileListBox files;
        QTest::keyClick(&files, Qt::Key_B);
        QCOMPARE(files.SelectedPath(), tree.Path("beta.gdb"));
        QTest::keyClick(&files, Qt::Key_R);
        QCOMPARE(files.SelectedPath(), tree.Path("bravo.gdb"));
        QCOMPARE(files.TypedPrefix(), QStringLiteral("br"));
        QTest::keyClick(&files, Qt::Key_Backspace);
        QCOMPARE(files.TypedPrefix(), QStringLiteral("b"));
        QCOMPARE(files.SelectedPath(), tree.Path("beta.gdb"));
        // Upper case finds lower case.
        QTest::keyClick(&files, Qt::Key_R, Qt::ShiftModifier);
        QCOMPARE(files.SelectedPath(), tree.Path("bravo.gdb"));
        // After a pause the prefix starts again.
        QTest::qWait(kvarnel::TypeAheadList::kTypeAheadMs + 100);
        QTest::keyClick(&files, Qt::Key_C);
        QCOMPARE(files.TypedPrefix(), QStringLiteral("c"));
        QCOMPARE(files.SelectedPath(), tree.Path("charlie.gdb"));
        // A prefix nothing begins with leaves the selection.
        QTest::keyClick(&files, Qt::Key_X);
        QCOMPARE(files.SelectedPath(), tree.Path("charlie.gdb"));
    }

    // "s" first meets "sigma", and "su" moves on to "Sun", matching without regard to case. Only
    // the highlight moves; the directory is not entered.
    void typeAheadInTheDirectoryListOnlyMovesTheHighlight() {
        TempTree tree({}, {"alpha", "sigma", "Sun"});
        QVERIFY(QDir::setCurrent(tree.Path()));
        DirectoryListBox dirs;
        QTest::keyClicks(&dirs, "su");
        QCOMPARE(dirs.currentItem()->text(), QStringLiteral("Sun"));
        QCOMPARE(dirs.Directory(), tree.Path());
    }

    // The forms run from longest to shortest. The directories after the root are replaced by
    // "/..." from the first one down, then the root goes as well, leaving ".../name", and finally
    // the name alone remains. "/data" has nothing between the root and the name, so it has no
    // "/.../data" form, and the root has only itself.
    void shortenedForms_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QStringList>("forms");
        QTest::newRow("three levels") << "/data/projects/shop"
                                      << QStringList{"/data/projects/shop", "/.../projects/shop",
                                                     "/.../shop", ".../shop", "shop"};
        QTest::newRow("two levels")
            << "/data/shop" << QStringList{"/data/shop", "/.../shop", ".../shop", "shop"};
        QTest::newRow("one level") << "/data" << QStringList{"/data", ".../data", "data"};
        QTest::newRow("root") << "/" << QStringList{"/"};
    }

    void shortenedForms() {
        QFETCH(QString, directory);
        QFETCH(QStringList, forms);
        QCOMPARE(kvarnel::ShortenedForms(directory), forms);
    }

    // The shown text is the longest form whose width fits. For example, a width one pixel short of
    // the full path falls to "/.../projects/shop". When nothing fits, as with a width of 1 pixel,
    // the final name is shown anyway.
    void shortenToWidth_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("widthOf");  // the label is exactly as wide as this text
        QTest::addColumn<int>("extra");        // plus this many pixels
        QTest::addColumn<QString>("shown");
        const QString path = "/databases/projects/shop";
        QTest::newRow("fits whole") << path << path << 0 << path;
        QTest::newRow("one pixel short") << path << path << -1 << QString("/.../projects/shop");
        QTest::newRow("first directory cut")
            << path << "/.../projects/shop" << 0 << "/.../projects/shop";
        QTest::newRow("every directory cut") << path << "/.../shop" << 0 << "/.../shop";
        QTest::newRow("root gone too") << path << ".../shop" << 0 << ".../shop";
        QTest::newRow("final name only") << path << "shop" << 0 << "shop";
        QTest::newRow("nothing fits") << path << "" << 1 << "shop";
        QTest::newRow("root never shortened") << "/"
                                              << "" << 1 << "/";
    }

    void shortenToWidth() {
        QFETCH(QString, directory);
        QFETCH(QString, widthOf);
        QFETCH(int, extra);
        QFETCH(QString, shown);
        QFont font;
        // A fixed 11-pixel font makes the widths independent of the platform's default font.
        font.setPixelSize(11);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(widthOf) + extra;
        QCOMPARE(kvarnel::ShortenDirectory(directory, metrics, width), shown);
    }

    // In a plain single-selection view, a Ctrl-click on the selected row clears it. Here the row
    // stays selected, so that side never loses its path through a Ctrl-click.
    void aClickSelectsAndCtrlClickDoesNotDeselect() {
        TempTree tree({"a.gdb", "b.gdb"});
        QVERIFY(QDir::setCurrent(tree.Path()));
        form_ = std::make_unique<TForm1>();
        FileListBox& list = *form_->FileListBox1;
        list.resize(200, 177);
        const QPoint b = list.visualItemRect(list.item(1)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, b);
        QCOMPARE(QString::fromStdString(form_->SelectedPath(Side::Left)), tree.Path("b.gdb"));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, b);
        QCOMPARE(QString::fromStdString(form_->SelectedPath(Side::Left)), tree.Path("b.gdb"));
    }

    // A directory name is shown as it is, never read as markup.
    void labelShowsMarkupLikeNamesAsText() {
        TempTree tree({}, {"<b>bold</b>"});
        QVERIFY(QDir::setCurrent(tree.Path("<b>bold</b>")));
        form_ = std::make_unique<TForm1>();
        // With plain text the name "<b>bold</b>" is shown literally rather than as bold "bold".
        QCOMPARE(form_->Label3->textFormat(), Qt::PlainText);
        QCOMPARE(form_->Label3->text(), tree.Path("<b>bold</b>"));
        QCOMPARE(form_->Label1->textFormat(), Qt::PlainText);
    }

    // Entering a directory too wide for the left label shows the form that ShortenDirectory picks
    // for 410 pixels: it starts with "/.../", ends with "/target" and fits the width. The right
    // label is not touched.
    void labelShowsTheDirectoryShortenedToItsWidth() {
        TempTree tree({}, {"a-rather-long-directory-name/and-another-one-below-it/"
                           "and-a-third-one-to-be-sure/and-a-fourth/target"});
        const QString deep = tree.Path(
            "a-rather-long-directory-name/and-another-one-below-it/and-a-third-one-to-be-sure/"
            "and-a-fourth/target");
        QVERIFY(QDir::setCurrent(tree.Path()));
        form_ = std::make_unique<TForm1>();
        const QFontMetrics metrics(form_->Label3->font());
        QCOMPARE(form_->Label3->text(), tree.Path());
        // This guards the test's premise: without it the path might fit whole and the shortening
        // would go unchecked.
        QVERIFY(metrics.horizontalAdvance(deep) > 410);

        QVERIFY(form_->DirectoryListBox1->SetDirectory(deep));
        const QString shown = form_->Label3->text();
        QVERIFY(shown.startsWith(QStringLiteral("/.../")));
        QVERIFY(shown.endsWith(QStringLiteral("/target")));
        QVERIFY(metrics.horizontalAdvance(shown) <= 410);
        QCOMPARE(shown, kvarnel::ShortenDirectory(deep, metrics, 410));
        QCOMPARE(form_->Label4->text(), tree.Path());
    }

    // Each Volume here gives a mount point, a label and a file system type, and some add two
    // flags. Drives are sorted by mount point, and a non-empty label is shown in brackets. "/" is
    // added when it is not mounted, and when a mount point appears twice the later entry wins.
    void listedDrives_data() {
        QTest::addColumn<std::vector<Volume>>("mounted");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("sorted by mount point, labels in brackets")
            << std::vector<Volume>{{"/home", "", "ext4"},
                                   {"/", "system", "ext4"},
                                   {"/data", "Archive 2", "xfs"}}
            << QStringList{"/ [system]", "/data [Archive 2]", "/home"};
        // The proc, debugfs and tmpfs mounts under /sys and /dev are dropped, while a tmpfs at
        // /mnt/ram is kept.
        QTest::newRow("pseudo file systems left out")
            << std::vector<Volume>{{"/", "", "ext4"},
                                   {"/proc", "", "proc"},
                                   {"/sys/fs/cgroup", "", "tmpfs"},
                                   {"/dev/shm", "", "tmpfs"},
                                   {"/mnt/debug", "", "debugfs"},
                                   {"/mnt/ram", "", "tmpfs"}}
            << QStringList{"/", "/mnt/ram"};
        // One volume has its first flag false and the other its second flag false; each is
        // dropped.
        QTest::newRow("invalid and not ready left out")
            << std::vector<Volume>{{"/", "", "ext4"},
                                   {"/media/cd", "", "iso9660", true, false},
                                   {"/etc/hosts", "", "ext4", false, true}}
            << QStringList{"/"};
        QTest::newRow("root always there")
            << std::vector<Volume>{{"/work", "", "overlay"}} << QStringList{"/", "/work"};
        QTest::newRow("the last mount on a point wins")
            << std::vector<Volume>{{"/", "", "ext4"},
                                   {"/mnt", "old", "ext4"},
                                   {"/mnt", "new", "vfat"}}
            << QStringList{"/", "/mnt [new]"};
    }

    void listedDrives() {
        QFETCH(std::vector<Volume>, mounted);
        QFETCH(QStringList, shown);
        QStringList texts;
        for (const Volume& drive : kvarnel::ListedDrives(mounted)) {
            texts.append(kvarnel::DriveText(drive));
        }
        QCOMPARE(texts, shown);
    }

    // The drive of a directory is the deepest mount point that contains it, matched on whole path
    // components. So "/homework" falls under "/" at index 0, not under "/home".
    void driveOfADirectory_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<int>("index");
        QTest::newRow("root") << "/" << 0;
        QTest::newRow("on the root volume") << "/etc/apt" << 0;
        QTest::newRow("a mount point") << "/home" << 1;
        QTest::newRow("below a mount point") << "/home/anna/db" << 1;
        QTest::newRow("the deepest mount point") << "/home/anna/usb/db" << 2;
        QTest::newRow("a name that only begins alike") << "/homework" << 0;
    }

    void driveOfADirectory() {
        QFETCH(QString, directory);
        QFETCH(int, index);
        const std::vector<Volume> drives{
            {"/", "", "ext4"}, {"/home", "", "ext4"}, {"/home/anna/usb", "", "vfat"}};
        QCOMPARE(kvarnel::DriveIndexOf(drives, directory), index);
    }

    // This reads the real machine's mounts. Root comes first, each later mount point sorts
    // strictly after the one before it, so there are no duplicates, and each is an existing
    // directory.
    void systemDrivesIncludeTheRoot() {
        const std::vector<Volume> drives = kvarnel::ListedDrives(kvarnel::MountedVolumes());
        QVERIFY(!drives.empty());
        QCOMPARE(drives.front().rootPath, QStringLiteral("/"));
        for (std::size_t i = 1; i < drives.size(); ++i) {
            QVERIFY(drives[i - 1].rootPath < drives[i].rootPath);
            QVERIFY(QFileInfo(drives[i].rootPath).isDir());
        }
    }

    void choosingADriveEntersItsMountPoint() {
        TempTree tree({"usb/x.gdb"}, {"usb/inner", "home"});
        QVERIFY(QDir::setCurrent(tree.Path("home")));
        // The drive list gets a fixed list of volumes instead of the machine's mounts, and the
        // drive list, directory list and file list are chained together.
        DriveComboBox drives({{"/", "", "ext4"}, {tree.Path("usb"), "STICK", "vfat"}}, nullptr);
        DirectoryListBox dirs;
        FileListBox files;
        drives.SetDirList(&dirs);
        dirs.SetFileList(&files);
        QCOMPARE(drives.DriveIndex(), 0);
        QCOMPARE(drives.currentText(), QStringLiteral("/"));

        // Chosen with the keyboard, as the user does on the closed list.
        QTest::keyClick(&drives, Qt::Key_Down);
        QCOMPARE(drives.DriveIndex(), 1);
        QCOMPARE(dirs.Directory(), tree.Path("usb"));
        QCOMPARE(Entries(files), QStringList({"x.gdb"}));
        QCOMPARE(drives.currentText(), QString(tree.Path("usb") + " [STICK]"));

        // Choosing the chooser's own drive again changes nothing.
        QVERIFY(dirs.SetDirectory(tree.Path("usb/inner")));
        // Drive 1 is already the chosen drive, so choosing it again keeps the subdirectory rather
        // than going back to the mount point.
        drives.ChooseDrive(1);
        QCOMPARE(dirs.Directory(), tree.Path("usb/inner"));

        // The directory list moving to another volume moves the drive list.
        QVERIFY(dirs.SetDirectory(tree.Path("home")));
        // "home" lies outside the usb mount point, so the deepest mount point containing it is
        // "/", at index 0.
        QCOMPARE(drives.DriveIndex(), 0);
    }

    // The mount point does not exist, so the drive cannot be entered. The directory list then
    // reports "there", the process's current directory at the time of the choice, not "here",
    // where it was built. The drive list goes back to drive 0, both in DriveIndex and in the shown
    // index.
    void aDriveThatCannotBeEnteredLeavesTheProcessDirectory() {
        TempTree tree({}, {"here", "there"});
        QVERIFY(QDir::setCurrent(tree.Path("here")));
        DriveComboBox drives({{"/", "", "ext4"}, {tree.Path("no-such-mount"), "", "vfat"}},
                             nullptr);
        DirectoryListBox dirs;
        drives.SetDirList(&dirs);
        QVERIFY(QDir::setCurrent(tree.Path("there")));
        drives.ChooseDrive(1);
        QCOMPARE(dirs.Directory(), tree.Path("there"));
        QCOMPARE(drives.DriveIndex(), 0);
        QCOMPARE(drives.currentIndex(), 0);
    }

    // The hourglass appears once an entry is added at position 100, which in order is the 101st
    // entry. Entries that all land at position 0 never reach it.
    void readingCursor_data() {
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("reversed");  // every name lands at position 0
        QTest::addColumn<int>("during");     // the cursor after the last entry, before the end
        QTest::newRow("100 in order: none lands at 100")
            << int(kvarnel::crDefault) << 100 << false << int(kvarnel::crDefault);
        QTest::newRow("101 in order, default")
            << int(kvarnel::crDefault) << 101 << false << int(kvarnel::crHourGlass);
        QTest::newRow("250 in order, arrow")
            << int(kvarnel::crArrow) << 250 << false << int(kvarnel::crHourGlass);
        QTest::newRow("250 in reverse: all land at 0")
            << int(kvarnel::crArrow) << 250 << true << int(kvarnel::crArrow);
        QTest::newRow("few, arrow") << int(kvarnel::crArrow) << 3 << false << int(kvarnel::crArrow);
    }

    // The starting cursor is set first. At i == 100, before the entry at position 100 is added, it
    // must still be unchanged. Leaving the scope destroys the ReadingCursor, which must bring back
    // the cursor it found.
    void readingCursor() {
        QFETCH(int, found);
        QFETCH(int, entries);
        QFETCH(bool, reversed);
        QFETCH(int, during);
        kvarnel::ApplyScreenCursor(static_cast<kvarnel::ScreenCursor>(found));
        {
            kvarnel::ReadingCursor cursor;
            for (int i = 0; i < entries; ++i) {
                if (i == 100) {
                    QCOMPARE(int(kvarnel::CurrentScreenCursor()), found);
                }
                // In reversed rows every entry is added at position 0.
                cursor.EntryAdded(reversed ? 0 : i);
            }
            QCOMPARE(int(kvarnel::CurrentScreenCursor()), during);
        }
        QCOMPARE(int(kvarnel::CurrentScreenCursor()), found);
    }

    void aLongListRestoresTheCursorItFound() {
        QStringList names;
        for (int i = 0; i < 150; ++i) {
            // Three zero-padded digits, as in "db007.gdb", make name order match number order, so
            // "db000.gdb" is first.
            names.append(QStringLiteral("db%1.gdb").arg(i, 3, 10, QLatin1Char('0')));
        }
        TempTree tree(names);
        QVERIFY(QDir::setCurrent(tree.Path()));
        kvarnel::ApplyScreenCursor(kvarnel::crArrow);
        FileListBox files;
        // 150 entries go past position 100, so the hourglass is shown while the list is read.
        // After construction the arrow must be back, both in the tracked cursor and as Qt's
        // application override cursor.
        QCOMPARE(files.count(), 150);
        QCOMPARE(files.item(0)->text(), QStringLiteral("db000.gdb"));
        QCOMPARE(kvarnel::CurrentScreenCursor(), kvarnel::crArrow);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }

private:
    // Gives the text the left label should show for a directory, using the label's own font and
    // its 410-pixel width. It needs form_ to exist.
    QString ShortenedInLabel(const QString& directory) const {
        return kvarnel::ShortenDirectory(directory, QFontMetrics(form_->Label3->font()), 410);
    }

    std::unique_ptr<TForm1> form_;
};

// QTEST_MAIN creates the application object and runs the private slots. The .moc include supplies
// the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(ChooserTest)
#include "chooser_test.moc"
