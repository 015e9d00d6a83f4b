/*
 * Lists one directory's matching database files in a type-ahead list, read again only when the
 * directory changes. ReadFileNames makes the directory current and walks its plain files. It keeps
 * each name that passes MatchesMask, inserts it at its collated place and reports that index to
 * the reading cursor. The names are then added to the list all at once.
 */
#include "app/file_list_box.h"

#include "app/name_order.h"
#include "app/screen_cursor.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

namespace kvarnel {

FileListBox::FileListBox(QWidget* parent)
    : TypeAheadList(kItemHeight, parent), directory_(QDir::currentPath()) {
    ReadFileNames();
}

void FileListBox::SetDirectory(const QString& directory) {
    if (directory.compare(directory_, Qt::CaseInsensitive) == 0) {
        return;
    }
    directory_ = directory;
    ReadFileNames();
}

QString FileListBox::SelectedPath() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // Only the first selected item counts. JoinPath turns /data into /data/x.gdb and / into
    // /x.gdb.
    return selected.isEmpty() ? QString() : JoinPath(directory_, selected.first()->text());
}

bool FileListBox::MatchesMask(const QString& fileName) {
    return !fileName.startsWith(u'.') && fileName.endsWith(u".gdb", Qt::CaseInsensitive);
}

QString FileListBox::JoinPath(const QString& directory, const QString& entry) {
    return directory.endsWith(u'/') ? directory + entry : directory + u'/' + entry;
}

void FileListBox::ReadFileNames() {
    ReadingCursor cursor;
    clear();
    QDir::setCurrent(directory_);

    // Files only: no directories, no hidden entries, no sockets, devices or broken links. Each
    // name goes to its sorted place as it is found, after any equal names.
    QCollator collator = NameCollator();
    QStringList names;
    QDirIterator entries(directory_, QDir::Files);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (MatchesMask(name)) {
            // upper_bound places a name after any it ranks equal to, so such names keep the order
            // in which the iterator found them.
            const auto at = std::upper_bound(names.begin(), names.end(), name,
                                             [&collator](const QString& a, const QString& b) {
                                                 return collator.compare(a, b) < 0;
                                             });
            const auto index = static_cast<int>(at - names.begin());
            names.insert(index, name);
            cursor.EntryAdded(index);
        }
    }
    addItems(names);
}

}  // namespace kvarnel
