#include "app/bit_btn.h"

#include <QKeyEvent>

namespace kvarnel {

BitBtn::BitBtn(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent) {
    setAutoDefault(false);
    setDefault(false);
}

void BitBtn::keyPressEvent(QKeyEvent* event) {
    // A button that is not auto-default ignores Enter; this one takes it like Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace kvarnel
