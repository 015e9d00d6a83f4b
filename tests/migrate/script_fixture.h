#pragma once

// The fixture of the kvarnel-diff --script tests: kvarnel-diff and isql-fb run over real database
// files in a temporary directory, each process with a lock directory of its own; a copy of one
// side made like the other by the printed script, and checked against it after.

#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>

#ifndef KVARNEL_DIFF
#error "KVARNEL_DIFF names the kvarnel-diff program under test"
#endif

namespace kvarnel::testing {

struct ProgramRun {
    int status;
    std::string out, err;
};

// The script's lines that are neither a comment nor blank.
inline std::vector<std::string> LiveLines(const std::string& script) {
    std::vector<std::string> live;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with("--")) continue;
        live.push_back(line);
    }
    return live;
}

class KvarnelDiffScript : public ::testing::Test {
protected:
    ProgramRun Diff(const QStringList& args) {
        const std::string lock = dir.File("lock-" + std::to_string(++runs));
        std::filesystem::create_directories(lock);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("KVARNEL_PASSWORD", "4711");
        env.insert("LANG", "C.UTF-8");
        env.insert("FIREBIRD_LOCK", QString::fromStdString(lock));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(dir.Path()));
        p.start(KVARNEL_DIFF, args);
        EXPECT_TRUE(p.waitForFinished(180000));
        std::filesystem::remove_all(lock);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }

    ProgramRun Script(const std::string& left, const std::string& right,
                      const QStringList& more = {"--allow-data-loss"}) {
        QStringList args = {"--script"};
        args << more << QString::fromStdString(left) << QString::fromStdString(right);
        return Diff(args);
    }

    // isql-fb on database with the script in file, bailing out at the first error: status and
    // what it printed.
    ProgramRun Isql(const std::string& database, const std::string& script) {
        const std::string lock = dir.File("isql-lock-" + std::to_string(++runs));
        const std::string file = dir.File("script-" + std::to_string(runs) + ".sql");
        const std::string output = dir.File("isql-" + std::to_string(runs) + ".out");
        std::filesystem::create_directories(lock);
        {
            std::ofstream out(file);
            out << script;
        }
        const std::string command = "FIREBIRD_LOCK='" + lock +
                                    "' /usr/bin/isql-fb -q -b -nodbtriggers -ch UTF8 -user SYSDBA -i '" + file +
                                    "' '" + database + "' >'" + output + "' 2>&1";
        const int status = std::system(command.c_str());
        std::filesystem::remove_all(lock);
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str(), ""};
    }

    std::string Rows(const std::string& database, const std::string& query) {
        const ProgramRun r = Isql(database, "SET LIST ON;\n" + query + ";\n");
        EXPECT_EQ(r.status, 0) << r.out;
        return r.out;
    }

    // The lines `isql-fb -x` extracts, sorted, less the one naming the file and the owners: what
    // isql tells of a schema, whatever the order in which the script made it.
    std::multiset<std::string> Extracted(const std::string& database) {
        const std::string lock = dir.File("isql-lock-" + std::to_string(++runs));
        const std::string output = dir.File("extract-" + std::to_string(runs) + ".out");
        std::filesystem::create_directories(lock);
        const std::string command = "FIREBIRD_LOCK='" + lock +
                                    "' /usr/bin/isql-fb -x -ch UTF8 -user SYSDBA '" + database +
                                    "' >'" + output + "' 2>&1";
        const int status = std::system(command.c_str());
        std::filesystem::remove_all(lock);
        EXPECT_EQ(status, 0) << database;
        std::multiset<std::string> lines;
        std::ifstream in(output);
        bool database = false;  // in the commented CREATE DATABASE, whose path may span lines
        for (std::string line; std::getline(in, line);) {
            // Owners are not the schema's: the script makes what it makes as SYSDBA.
            if (line.find("CREATE DATABASE") != std::string::npos) database = true;
            if (database) {
                database = line.find("*/") == std::string::npos;
                continue;
            }
            if (line.find(", Owner: ") != std::string::npos) continue;
            lines.insert(line);
        }
        return lines;
    }

    // Makes a copy of `from` like `to` by the script, and checks it is like `to` after.
    void MakeAlike(const std::string& from, const std::string& to, const std::string& rows) {
        const std::string work =
            dir.File(std::filesystem::path(from).filename().string() + ".work");
        std::filesystem::copy_file(from, work, std::filesystem::copy_options::overwrite_existing);
        const std::string before = rows.empty() ? "" : Rows(work, rows);
        const ProgramRun differs =
            Diff({"--schema", QString::fromStdString(work), QString::fromStdString(to)});
        EXPECT_EQ(differs.status, 1) << differs.out << differs.err;
        const ProgramRun script = Script(work, to);
        EXPECT_EQ(script.status, 1) << script.err << script.out;
        EXPECT_NE(script.out.find(";\n"), std::string::npos) << script.out;
        const ProgramRun applied = Isql(work, script.out);
        ASSERT_EQ(applied.status, 0) << applied.out << "\n--- script:\n" << script.out;
        const ProgramRun schema =
            Diff({"--schema", QString::fromStdString(work), QString::fromStdString(to)});
        EXPECT_EQ(schema.status, 0) << schema.out << schema.err << "\n--- script:\n" << script.out;
        const ProgramRun again = Script(work, to);
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_EQ(again.out.find(";\n"), std::string::npos) << again.out;
        if (!rows.empty()) {
            EXPECT_EQ(Rows(work, rows), before);
        }
        EXPECT_EQ(Extracted(work), Extracted(to)) << "--- script:\n" << script.out;
        std::filesystem::remove(work);
    }

    // Each made like the other, in turn.
    void MakeAlikeBothWays(const std::string& left, const std::string& right,
                           const std::string& rows) {
        {
            SCOPED_TRACE("L made like R");
            MakeAlike(left, right, rows);
        }
        {
            SCOPED_TRACE("R made like L");
            MakeAlike(right, left, rows);
        }
    }

    std::string Path(const std::string& name) const { return dir.File(name); }

    // kvarnel-diff --script --verify with TMPDIR set to tmp, started: the caller waits.
    void StartVerify(QProcess& p, const std::string& left, const std::string& right,
                     const std::string& tmp, const QStringList& more = {"--allow-data-loss"}) {
        const std::string lock = dir.File("lock-verify-" + std::to_string(++runs));
        std::filesystem::create_directories(lock);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("KVARNEL_PASSWORD", "4711");
        env.insert("LANG", "C.UTF-8");
        env.insert("FIREBIRD_LOCK", QString::fromStdString(lock));
        env.insert("TMPDIR", QString::fromStdString(tmp));
        p.setProcessEnvironment(env);
        QStringList args = {"--script", "--verify"};
        args << more << QString::fromStdString(left) << QString::fromStdString(right);
        p.start(KVARNEL_DIFF, args);
        EXPECT_TRUE(p.waitForStarted());
    }

    ProgramRun Verify(const std::string& left, const std::string& right, const std::string& tmp,
                      const QStringList& more = {"--allow-data-loss"}) {
        QProcess p;
        StartVerify(p, left, right, tmp, more);
        EXPECT_TRUE(p.waitForFinished(180000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }

    // The script from LEFT to RIGHT, with or without --allow-data-loss, run on a copy of LEFT
    // named work: it runs whole (isql exits 0), and the rows `rows` reads are as they were.
    ProgramRun RunsWhole(const std::string& left, const std::string& right, bool allow,
                         const std::string& work, const std::string& rows) {
        const ProgramRun r =
            Script(left, right, allow ? QStringList{"--allow-data-loss"} : QStringList{});
        std::filesystem::copy_file(left, work, std::filesystem::copy_options::overwrite_existing);
        const std::string before = Rows(work, rows);
        const ProgramRun applied = Isql(work, r.out);
        EXPECT_EQ(applied.status, 0) << applied.out << "\n--- script:\n" << r.out;
        EXPECT_EQ(Rows(work, rows), before) << "--- script:\n" << r.out;
        return r;
    }

    fixture::TempDir dir;
    int runs = 0;
};

}  // namespace kvarnel::testing
