/*
 * Reads mounted volumes from QStorageInfo, filters them into a sorted drive list, and keeps a
 * combo box in step with a linked directory list. MountedVolumes copies each volume's mount point,
 * name, type and status. ListedDrives drops invalid, unready and pseudo volumes, keeps the last
 * mount per point, adds a root entry if none is left, and sorts by path. The box follows the
 * directory list through DirectoryChanged and shows the deepest mount point that holds the
 * directory. Choosing an entry moves the process's current directory, then the directory list.
 */
#include "app/drive_combo_box.h"

#include "app/directory_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>

namespace kvarnel {

namespace {

// A volume is left out by its file system type, or by a mount point at or below /proc, /sys, /dev
// or /run. /running is not below /run, because the check needs the '/' after the prefix.
bool IsPseudoFileSystem(const Volume& volume) {
    static const QSet<QByteArray> kPseudo{
        "autofs",          "binfmt_misc", "bpf",       "cgroup",   "cgroup2", "configfs",
        "debugfs",         "devpts",      "devtmpfs",  "efivarfs", "fusectl", "hugetlbfs",
        "mqueue",          "nsfs",        "proc",      "pstore",   "ramfs",   "rootfs",
        "rpc_pipefs",      "securityfs",  "selinuxfs", "sysfs",    "tracefs", "nfsd",
        "fuse.gvfsd-fuse", "fuse.portal",
    };
    if (kPseudo.contains(volume.fileSystemType)) {
        return true;
    }
    // The kernel's and the system's own trees, whatever is mounted there.
    static const QStringList kSystemTrees{"/proc", "/sys", "/dev", "/run"};
    for (const QString& tree : kSystemTrees) {
        if (volume.rootPath == tree || volume.rootPath.startsWith(tree + u'/')) {
            return true;
        }
    }
    return false;
}

bool Holds(const QString& mountPoint, const QString& directory) {
    // The root holds every directory. Any other mount point needs equality or a '/' after it, so
    // /mnt/data holds /mnt/data/x but not /mnt/database.
    return mountPoint == u"/" || directory == mountPoint || directory.startsWith(mountPoint + u'/');
}

// Network and optical file system types get their own style pictures; every other type, an empty
// one included, shows as a hard disk.
QIcon DriveIcon(const QStyle& style, const Volume& drive) {
    static const QSet<QByteArray> kNetwork{"nfs",   "nfs4",       "cifs", "smb3",
                                           "smbfs", "fuse.sshfs", "9p"};
    static const QSet<QByteArray> kOptical{"iso9660", "udf"};
    if (kNetwork.contains(drive.fileSystemType)) {
        return style.standardIcon(QStyle::SP_DriveNetIcon);
    }
    if (kOptical.contains(drive.fileSystemType)) {
        return style.standardIcon(QStyle::SP_DriveCDIcon);
    }
    return style.standardIcon(QStyle::SP_DriveHDIcon);
}

}  // namespace

std::vector<Volume> MountedVolumes() {
    std::vector<Volume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        // A volume is valid only if QStorageInfo calls it valid and its root path is a directory.
        volumes.push_back({storage.rootPath(), storage.name(), storage.fileSystemType(),
                           storage.isValid() && QFileInfo(storage.rootPath()).isDir(),
                           storage.isReady()});
    }
    return volumes;
}

std::vector<Volume> ListedDrives(std::vector<Volume> volumes) {
    std::vector<Volume> drives;
    for (Volume& volume : volumes) {
        if (!volume.valid || !volume.ready || IsPseudoFileSystem(volume)) {
            continue;
        }
        // A later mount on the same point hides the earlier one.
        std::erase_if(drives, [&](const Volume& d) { return d.rootPath == volume.rootPath; });
        drives.push_back(std::move(volume));
    }
    const bool hasRoot = std::any_of(drives.begin(), drives.end(),
                                     [](const Volume& d) { return d.rootPath == "/"; });
    if (!hasRoot) {
        // A root entry made here has no label or type and is valid and ready by the struct's
        // defaults.
        drives.push_back({QStringLiteral("/"), {}, {}});
    }
    // Plain string order puts a prefix first: / before /boot, and /mnt before /mnt/data.
    std::sort(drives.begin(), drives.end(),
              [](const Volume& a, const Volume& b) { return a.rootPath < b.rootPath; });
    return drives;
}

QString DriveText(const Volume& drive) {
    return drive.label.isEmpty() ? drive.rootPath
                                 : drive.rootPath + QStringLiteral(" [") + drive.label + u']';
}

// The longest mount point that holds the directory wins. With / and /home listed, /home/user maps
// to /home's index and /tmp to /'s; an empty list gives -1.
int DriveIndexOf(const std::vector<Volume>& drives, const QString& directory) {
    int found = -1;
    for (int i = 0; i < static_cast<int>(drives.size()); ++i) {
        const QString& mountPoint = drives[static_cast<std::size_t>(i)].rootPath;
        if (Holds(mountPoint, directory) &&
            (found < 0 ||
             mountPoint.size() > drives[static_cast<std::size_t>(found)].rootPath.size())) {
            found = i;
        }
    }
    return found;
}

DriveComboBox::DriveComboBox(QWidget* parent)
    : DriveComboBox(ListedDrives(MountedVolumes()), parent) {}

DriveComboBox::DriveComboBox(std::vector<Volume> drives, QWidget* parent)
    : QComboBox(parent), drives_(std::move(drives)) {
    setEditable(false);
    for (const Volume& drive : drives_) {
        addItem(DriveIcon(*style(), drive), DriveText(drive));
    }
    // activated is emitted only for a user's choice, not for setCurrentIndex, so Follow's index
    // changes never re-enter ChooseDrive.
    connect(this, &QComboBox::activated, this, &DriveComboBox::ChooseDrive);
}

void DriveComboBox::SetDirList(DirectoryListBox* dirList) {
    if (dirList_ != nullptr) {
        // Drops every connection from the old directory list to this box, so only one list drives
        // it.
        disconnect(dirList_, nullptr, this, nullptr);
    }
    dirList_ = dirList;
    if (dirList_ != nullptr) {
        connect(dirList_, &DirectoryListBox::DirectoryChanged, this, &DriveComboBox::Follow);
        Follow(dirList_->Directory());
    }
}

void DriveComboBox::ChooseDrive(int index) {
    // Choosing the current volume again, an out-of-range index, or a choice made with no linked
    // list only restores the entry shown.
    if (dirList_ == nullptr || index < 0 || index >= count() || index == driveIndex_) {
        setCurrentIndex(driveIndex_);
        return;
    }
    // A mount point that cannot be entered leaves the process where it was; the directory list
    // then takes that directory.
    QDir::setCurrent(drives_[static_cast<std::size_t>(index)].rootPath);
    dirList_->SetDirectory(QDir::currentPath());
    // A failed SetDirectory emits no DirectoryChanged, so without this call the box would keep
    // showing the entry just chosen.
    Follow(dirList_->Directory());
}

void DriveComboBox::Follow(const QString& directory) {
    driveIndex_ = DriveIndexOf(drives_, directory);
    // An index of -1 leaves no entry shown when no listed drive holds the directory.
    setCurrentIndex(driveIndex_);
}

}  // namespace kvarnel
