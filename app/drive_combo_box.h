#pragma once

// The drive list of a chooser: one entry per mounted volume, by mount point ascending, the
// volume's label in "[" "]" after it. Choosing an entry on another volume than the chooser's
// enters its mount point; choosing the chooser's own volume again changes nothing.

#include <QByteArray>
#include <QComboBox>
#include <QString>

#include <vector>

namespace kvarnel {

class DirectoryListBox;

struct Volume {
    QString rootPath;  // the mount point
    QString label;
    QByteArray fileSystemType;
    bool valid = true;  // mounted, its mount point a directory
    bool ready = true;
};

// Every mounted volume the system reports.
std::vector<Volume> MountedVolumes();

// The drive list's entries: valid and ready volumes, pseudo file systems left out, one entry per
// mount point (the volume mounted last), sorted by mount point; "/" is always there.
std::vector<Volume> ListedDrives(std::vector<Volume> volumes);

QString DriveText(const Volume& drive);

// The entry whose mount point holds the directory (the deepest one), or -1.
int DriveIndexOf(const std::vector<Volume>& drives, const QString& directory);

class DriveComboBox final : public QComboBox {
public:
    explicit DriveComboBox(QWidget* parent = nullptr);
    DriveComboBox(std::vector<Volume> drives, QWidget* parent);

    const std::vector<Volume>& Drives() const { return drives_; }
    // The chooser's volume, shown in the list; -1 before a directory list is linked.
    int DriveIndex() const { return driveIndex_; }

    // The directory list this drive list follows and moves.
    void SetDirList(DirectoryListBox* dirList);

    // What choosing entry index does.
    void ChooseDrive(int index);

private:
    void Follow(const QString& directory);

    std::vector<Volume> drives_;
    DirectoryListBox* dirList_ = nullptr;
    int driveIndex_ = -1;
};

}  // namespace kvarnel
