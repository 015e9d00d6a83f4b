/*
 * Maps ScreenCursor values onto Qt's override cursor. Setting a value changes the override already
 * in force rather than pushing another. ReadingCursor records the value in force when built and
 * puts it back when destroyed.
 */
#include "app/screen_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kvarnel {

ScreenCursor CurrentScreenCursor() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (cursor == nullptr) {
        return crDefault;
    }
    // Any override shape other than the wait cursor reads back as crArrow.
    return cursor->shape() == Qt::WaitCursor ? crHourGlass : crArrow;
}

void ApplyScreenCursor(ScreenCursor cursor) {
    if (cursor == crDefault) {
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
        return;
    }
    const Qt::CursorShape shape = cursor == crHourGlass ? Qt::WaitCursor : Qt::ArrowCursor;
    if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
    }
}

ReadingCursor::ReadingCursor(int position) : found_(CurrentScreenCursor()), position_(position) {}

ReadingCursor::~ReadingCursor() { ApplyScreenCursor(found_); }

void ReadingCursor::EntryAdded(int landedAt) {
    // Only an insertion at exactly index position_ switches the cursor, so a list that never
    // reaches position_ + 1 names keeps the cursor found.
    if (landedAt == position_) ApplyScreenCursor(crHourGlass);
}

}  // namespace kvarnel
