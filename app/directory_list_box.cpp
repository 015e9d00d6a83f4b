/*
 * Builds and drives a chooser's directory list, where each row keeps its path and depth in item
 * data roles and the whole list is rebuilt on every change. SetDirectory first moves the process's
 * current directory. Rebuild then lists, from directory_, the root, its ancestors, the current
 * directory and its visible subdirectories. Only when the move succeeds does SetDirectory pass the
 * new path to the linked file list and label and emit DirectoryChanged. Enter and a left
 * double-click both go through EnterRow, which reads the row's path before SetDirectory destroys
 * the item. The three folder pictures are painted once, at construction.
 */
#include "app/directory_list_box.h"

#include "app/directory_label.h"
#include "app/file_list_box.h"
#include "app/name_order.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kvarnel {

namespace {

// Pixels of indent per depth level, given to the base class; each row's depth comes from the
// DepthRole that AddEntry stores.
constexpr int kIndentStep = 10;
constexpr int kIconSize = 16;

enum class Folder { Closed, Open, Current };

// The folder pictures, drawn here: the style's open and closed folders look alike in some styles.
QIcon FolderPicture(Folder kind) {
    // Every kind starts from a transparent 16x16 pixmap with the same back shape. Closed adds a
    // front rectangle, the other kinds a tilted flap, and Current also adds a disc.
    QPixmap picture(kIconSize, kIconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outline(0x8a, 0x6a, 0x1c);
    painter.setPen(QPen(outline, 1));

    // The back with its tab.
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(13.5, 5.0);
    back.lineTo(13.5, 13.5);
    back.closeSubpath();
    painter.fillPath(back, QColor(0xd9, 0xa9, 0x34));
    painter.drawPath(back);

    if (kind == Folder::Closed) {
        painter.setBrush(QColor(0xf2, 0xc9, 0x5c));
        painter.drawRect(QRectF(1.5, 6.5, 12.0, 7.0));
    } else {
        // The front flap tilted open.
        const QPointF flap[] = {{4.0, 7.5}, {15.5, 7.5}, {13.0, 13.5}, {1.5, 13.5}};
        painter.setBrush(QColor(0xfa, 0xe0, 0x8c));
        painter.drawPolygon(flap, 4);
    }
    if (kind == Folder::Current) {
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(QColor(0x1f, 0x5f, 0xc8));
        painter.drawEllipse(QRectF(8.5, 8.5, 7.0, 7.0));
    }
    return QIcon(picture);
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : TypeAheadList(kItemHeight, parent), directory_(QDir::currentPath()) {
    SetIndentStep(kIndentStep);
    setIconSize(QSize(kIconSize, kIconSize));
    openIcon_ = FolderPicture(Folder::Open);
    closedIcon_ = FolderPicture(Folder::Closed);
    currentIcon_ = FolderPicture(Folder::Current);
    Rebuild();
}

bool DirectoryListBox::SetDirectory(const QString& directory) {
    // When setCurrent fails, directory_ keeps its old value. On success it takes the path as
    // QDir::currentPath reports it, not the string given.
    const bool entered = QDir::setCurrent(directory);
    if (entered) {
        directory_ = QDir::currentPath();
    }
    // The list is rebuilt even on failure, so it again shows directory_ with its present
    // subdirectories.
    Rebuild();
    if (!entered) {
        return false;
    }
    if (fileList_ != nullptr) {
        fileList_->SetDirectory(directory_);
    }
    if (label_ != nullptr) {
        ShowDirectory(*label_, directory_);
    }
    emit DirectoryChanged(directory_);
    return true;
}

void DirectoryListBox::SetDirLabel(QLabel* label) {
    label_ = label;
    if (label_ != nullptr) {
        ShowDirectory(*label_, directory_);
    }
}

void DirectoryListBox::SetFileList(FileListBox* fileList) {
    fileList_ = fileList;
    if (fileList_ != nullptr) {
        fileList_->SetDirectory(directory_);
    }
}

void DirectoryListBox::Rebuild() {
    clear();
    // Depth counts path components. /data/projects gives depth 2 and the rows / (0), data (1),
    // projects (2, current icon), and its subdirectories at depth 3.
    const QStringList names = directory_.split(u'/', Qt::SkipEmptyParts);
    const int depth = static_cast<int>(names.size());

    AddEntry(QStringLiteral("/"), QStringLiteral("/"), 0, depth == 0 ? currentIcon_ : openIcon_);
    QString path;
    for (int i = 0; i < depth; ++i) {
        path += u'/' + names[i];
        AddEntry(names[i], path, i + 1, i + 1 == depth ? currentIcon_ : openIcon_);
    }
    // The last row added so far is the current directory. For the root alone, depth is 0 and row 0
    // gets the current icon.
    const int currentRow = count() - 1;

    QStringList subdirectories = QDir(directory_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Names starting with '.' are also dropped here, whatever QDir's filter let through.
    subdirectories.removeIf([](const QString& name) { return name.startsWith(u'.'); });
    SortIgnoringCase(subdirectories);
    for (const QString& name : subdirectories) {
        AddEntry(name, FileListBox::JoinPath(directory_, name), depth + 1, closedIcon_);
    }
    // The highlight goes to the current directory's row, not to any subdirectory.
    setCurrentRow(currentRow);
}

void DirectoryListBox::AddEntry(const QString& text, const QString& path, int depth,
                                const QIcon& icon) {
    auto* entry = new QListWidgetItem(icon, text, this);
    entry->setData(PathRole, path);
    entry->setData(DepthRole, depth);
}

void DirectoryListBox::EnterRow(QListWidgetItem* item) {
    // Copied first: entering rebuilds the list and deletes the item.
    const QString path = item->data(PathRole).toString();
    SetDirectory(path);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentItem() != nullptr) {
        EnterRow(currentItem());
        return;
    }
    TypeAheadList::keyPressEvent(event);
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidgetItem* item = itemAt(event->position().toPoint());
    // A double-click that misses every row, or uses another button, goes to the base class.
    if (event->button() == Qt::LeftButton && item != nullptr) {
        EnterRow(item);
        return;
    }
    TypeAheadList::mouseDoubleClickEvent(event);
}

}  // namespace kvarnel
