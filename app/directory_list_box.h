#pragma once

// The directory list of a chooser: the root, every directory on the path to the current one, the
// current one, then its subdirectories (hidden ones left out, sorted ignoring letter case), each
// with a folder picture and indented by its depth. Double-click or Enter enters an entry; a single
// click and the arrow keys only move the highlight. Entering a directory rebuilds the list, sets
// the linked file list to it and shows it in the linked label.

#include "app/type_ahead_list.h"

#include <QIcon>
#include <QString>

class QLabel;

namespace kvarnel {

class FileListBox;

class DirectoryListBox final : public TypeAheadList {
    Q_OBJECT

public:
    static constexpr int kItemHeight = 16;
    static constexpr int PathRole = Qt::UserRole;

    // Starts at the process's current directory.
    explicit DirectoryListBox(QWidget* parent = nullptr);

    const QString& Directory() const { return directory_; }
    // Enters the directory; the process's current directory goes there and the list takes the
    // path as the system reports it. A directory that cannot be entered leaves the list where it
    // was, rebuilt, and answers false.
    bool SetDirectory(const QString& directory);

    // The label shows the directory from now on; the file list follows it.
    void SetDirLabel(QLabel* label);
    void SetFileList(FileListBox* fileList);

    // The pictures of the three kinds of entry, for whoever checks which one a row shows.
    const QIcon& PathIcon() const { return openIcon_; }
    const QIcon& CurrentIcon() const { return currentIcon_; }
    const QIcon& SubdirectoryIcon() const { return closedIcon_; }

signals:
    void DirectoryChanged(const QString& directory);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Rebuild();
    void AddEntry(const QString& text, const QString& path, int depth, const QIcon& icon);
    void EnterRow(QListWidgetItem* item);

    QString directory_;
    QLabel* label_ = nullptr;
    FileListBox* fileList_ = nullptr;
    QIcon openIcon_, currentIcon_, closedIcon_;
};

}  // namespace kvarnel
