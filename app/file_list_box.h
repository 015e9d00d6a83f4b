#pragma once

// The file list of a chooser: the database files ("*.GDB") of one directory, sorted ignoring
// letter case, at most one selected. It is read when it is set to a directory that differs from
// its own (letter case ignored) and at no other time, so a file created later shows up only when
// its directory is entered anew.

#include "app/type_ahead_list.h"

#include <QString>

namespace kvarnel {

class FileListBox final : public TypeAheadList {
public:
    static constexpr int kItemHeight = 13;

    // Starts at the process's current directory, read at once.
    explicit FileListBox(QWidget* parent = nullptr);

    const QString& Directory() const { return directory_; }
    void SetDirectory(const QString& directory);

    // The directory, "/" unless it already ends in one, and the selected entry; empty when no
    // entry is selected.
    QString SelectedPath() const;

    // Whether a directory entry of this name is listed: the mask "*.GDB" in any letter case, and
    // not hidden.
    static bool MatchesMask(const QString& fileName);
    static QString JoinPath(const QString& directory, const QString& entry);

private:
    // Empties the list (the selection goes) and fills it again; makes the directory the
    // process's current one.
    void ReadFileNames();

    QString directory_;
};

}  // namespace kvarnel
