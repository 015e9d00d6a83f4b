#pragma once

// The list under the directory and file lists: fixed row height and type-ahead. Characters typed
// less than 500 ms apart build a prefix; the first row that begins with it, letter case ignored,
// becomes the current one as if clicked. Backspace shortens the prefix.

#include <QElapsedTimer>
#include <QListWidget>
#include <QString>

namespace kvarnel {

class TypeAheadList : public QListWidget {
public:
    static constexpr int kTypeAheadMs = 500;
    // The indentation level of a row, an int under this role; rows without it are not indented.
    static constexpr int DepthRole = Qt::UserRole + 1;

    TypeAheadList(int rowHeight, QWidget* parent);

    // The first row whose text begins with prefix, letter case ignored, or -1.
    int FirstRowStartingWith(const QString& prefix) const;
    const QString& TypedPrefix() const { return prefix_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A click or a key selects a row; nothing takes the selection away again (Ctrl+click would).
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    // Rows are indented by this many pixels per level of DepthRole.
    void SetIndentStep(int pixels);

private:
    void SelectPrefix();

    QString prefix_;
    QElapsedTimer lastKey_;
};

}  // namespace kvarnel
