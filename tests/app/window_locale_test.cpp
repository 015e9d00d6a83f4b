// The window under the plain C locale (run with LANG and LC_ALL empty): a database file whose
// name holds accented letters still opens. The files are made by isql-fb in a process of its
// own, so the client library in this process is first used by the window itself.

#include "app/bit_btn.h"
#include "app/file_list_box.h"
#include "app/main_window.h"
#include "report/report_lines.h"
#include "tests/app/test_support.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdlib>
#include <memory>

using kvarnel::testing::BoxRecorder;

namespace {

// An ASCII name for isql-fb, then the accented one: nothing in this process touches the engine.
void MakeDatabase(const QString& dir, const QString& name, const QString& ddl) {
    const QString made = dir + "/made.gdb";
    QProcess isql;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    isql.setProcessEnvironment(env);
    isql.start("isql-fb", {"-q", "-user", "SYSDBA"});
    QVERIFY(isql.waitForStarted());
    isql.write(("create database '" + made + "';\n" + ddl + "\ncommit;\n").toUtf8());
    isql.closeWriteChannel();
    QVERIFY(isql.waitForFinished(60000));
    QCOMPARE(isql.readAllStandardError(), QByteArray());
    QVERIFY(QFile::rename(made, dir + "/" + name));
}

void Select(kvarnel::FileListBox& list, const QString& entry) {
    const auto found = list.findItems(entry, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list.setCurrentItem(found.first());
}

}  // namespace

class WindowLocaleTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        kvarnel::testing::FixLocale();
        QVERIFY(dir_.isValid());
        setenv("KVARNEL_PASSWORD", "4711", 1);
        MakeDatabase(dir_.path(), QStringLiteral("ÁRVÍZTŰRŐ.GDB"),
                     "create table ARU (ID integer); grant select on ARU to KORVENT;");
        MakeDatabase(dir_.path(), QStringLiteral("tükörfúrógép.GDB"),
                     "create table ARU (ID integer, NEV varchar(5)); grant select on ARU to "
                     "KORVENT;");
        QVERIFY(QDir::setCurrent(dir_.path()));
    }

    void accentedFileNamesOpenUnderTheCLocale() {
        QCOMPARE(qgetenv("LANG"), QByteArray());
        QCOMPARE(qgetenv("LC_ALL"), QByteArray());
        BoxRecorder boxes;
        TForm1Holder form;
        Select(*form->FileListBox1, QStringLiteral("ÁRVÍZTŰRŐ.GDB"));
        Select(*form->FileListBox2, QStringLiteral("tükörfúrógép.GDB"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

        namespace report = kvarnel::report;
        QVERIFY2(boxes.boxes.empty(),
                 qPrintable(boxes.boxes.empty() ? QString() : boxes.boxes.front().text));
        QCOMPARE(form->Memo1->toPlainText(),
                 QStringList({QString::fromStdString(
                                  report::Header("ÁRVÍZTŰRŐ.GDB", "tükörfúrógép.GDB")),
                              report::kSeparator,
                              QString::fromStdString(report::MissingField("NEV", "ARU")),
                              report::kSeparator, report::kFooter, ""})
                     .join(u'\n'));
    }

private:
    struct TForm1Holder {
        std::unique_ptr<kvarnel::TForm1> form = std::make_unique<kvarnel::TForm1>();
        TForm1Holder() { form->show(); }
        kvarnel::TForm1* operator->() const { return form.get(); }
    };

    QTemporaryDir dir_;
};

QTEST_MAIN(WindowLocaleTest)
#include "window_locale_test.moc"
