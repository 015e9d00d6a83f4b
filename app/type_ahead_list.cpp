/*
 * A list widget in which RowDelegate gives every row one height and indents it by depth. Its key
 * handler collects typed characters in prefix_ and jumps to the first matching row. lastKey_ times
 * the gap between keys; no key yet, or a gap of kTypeAheadMs or more, starts a new prefix.
 */
#include "app/type_ahead_list.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kvarnel {

namespace {

// Every row the same height, indented by its depth.
class RowDelegate final : public QStyledItemDelegate {
public:
    RowDelegate(int rowHeight, QObject* parent) : QStyledItemDelegate(parent), height_(rowHeight) {}

    void SetIndentStep(int pixels) { indent_ = pixels; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Moving the left edge shifts text and background by depth times indent_; depth 2 with a
        // 16-pixel step starts the row 32 pixels in.
        indented.rect.setLeft(indented.rect.left() + Indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Width grows by the indent so that scrolling reaches indented text; height is always
        // height_, whatever the font.
        return {QStyledItemDelegate::sizeHint(option, index).width() + Indent(index), height_};
    }

private:
    int Indent(const QModelIndex& index) const {
        return indent_ * index.data(TypeAheadList::DepthRole).toInt();
    }

    int height_;
    int indent_ = 0;
};

}  // namespace

TypeAheadList::TypeAheadList(int rowHeight, QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new RowDelegate(rowHeight, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TypeAheadList::SetIndentStep(int pixels) {
    // Relies on the constructor having installed a RowDelegate as the item delegate.
    static_cast<RowDelegate*>(itemDelegate())->SetIndentStep(pixels);
}

int TypeAheadList::FirstRowStartingWith(const QString& prefix) const {
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            return row;
        }
    }
    return -1;
}

void TypeAheadList::keyPressEvent(QKeyEvent* event) {
    const bool plain =
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
        Qt::NoModifier;
    const QString text = event->text();
    const bool expired = !lastKey_.isValid() || lastKey_.elapsed() >= kTypeAheadMs;

    if (plain && event->key() == Qt::Key_Backspace) {
        // Backspace after a pause leaves an empty prefix, and SelectPrefix then keeps the current
        // row.
        if (expired) {
            prefix_.clear();
        }
        prefix_.chop(1);
        lastKey_.start();
        SelectPrefix();
        return;
    }
    // Keys with Ctrl, Alt or Meta, and non-printing keys such as arrows, fall through to normal
    // list navigation.
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        if (expired) {
            prefix_.clear();
        }
        prefix_ += text;
        lastKey_.start();
        SelectPrefix();
        return;
    }
    QListWidget::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags TypeAheadList::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    const auto flags = QListWidget::selectionCommand(index, event);
    if (flags.testFlag(QItemSelectionModel::Deselect) ||
        flags.testFlag(QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::NoUpdate;
    }
    return flags;
}

void TypeAheadList::SelectPrefix() {
    if (prefix_.isEmpty()) {
        return;
    }
    const int row = FirstRowStartingWith(prefix_);
    // When nothing matches, the current row stays, and the prefix is kept for the next key.
    if (row >= 0) {
        setCurrentRow(row);
        scrollToItem(item(row));
    }
}

}  // namespace kvarnel
