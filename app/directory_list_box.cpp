#include "app/directory_list_box.h"

#include "app/directory_label.h"
#include "app/file_list_box.h"
#include "app/name_order.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace kvarnel {

namespace {

constexpr int kIndentStep = 10;
constexpr int kIconSize = 16;

// The open folder with an amber dot: the current directory's own picture, plain to see on the
// highlight too.
QIcon CurrentFolderIcon(const QIcon& openFolder) {
    QPixmap picture = openFolder.pixmap(kIconSize, kIconSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x6b, 0x45, 0x00), 1));
    painter.setBrush(QColor(0xf0, 0xa8, 0x18));
    painter.drawEllipse(QRectF(kIconSize - 8.5, kIconSize - 8.5, 7.5, 7.5));
    return QIcon(picture);
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : TypeAheadList(kItemHeight, parent), directory_(QDir::currentPath()) {
    SetIndentStep(kIndentStep);
    setIconSize(QSize(kIconSize, kIconSize));
    openIcon_ = style()->standardIcon(QStyle::SP_DirOpenIcon);
    closedIcon_ = style()->standardIcon(QStyle::SP_DirClosedIcon);
    currentIcon_ = CurrentFolderIcon(openIcon_);
    Rebuild();
}

bool DirectoryListBox::SetDirectory(const QString& directory) {
    const bool entered = QDir::setCurrent(directory);
    if (entered) {
        directory_ = QDir::currentPath();
    }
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
    const QStringList names = directory_.split(u'/', Qt::SkipEmptyParts);
    const int depth = static_cast<int>(names.size());

    AddEntry(QStringLiteral("/"), QStringLiteral("/"), 0, depth == 0 ? currentIcon_ : openIcon_);
    QString path;
    for (int i = 0; i < depth; ++i) {
        path += u'/' + names[i];
        AddEntry(names[i], path, i + 1, i + 1 == depth ? currentIcon_ : openIcon_);
    }
    const int currentRow = count() - 1;

    QStringList subdirectories = QDir(directory_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    subdirectories.removeIf([](const QString& name) { return name.startsWith(u'.'); });
    SortIgnoringCase(subdirectories);
    for (const QString& name : subdirectories) {
        AddEntry(name, FileListBox::JoinPath(directory_, name), depth + 1, closedIcon_);
    }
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
    if (event->button() == Qt::LeftButton && item != nullptr) {
        EnterRow(item);
        return;
    }
    TypeAheadList::mouseDoubleClickEvent(event);
}

}  // namespace kvarnel
