#pragma once

// The one pointer setting of the whole application, kept as Qt's override cursor: none for
// crDefault, the wait pointer for crHourGlass, the arrow for crArrow. Setting a value replaces the
// one in force; overrides never stack.

#include "compare/window_services.h"

namespace kvarnel {

ScreenCursor CurrentScreenCursor();
void ApplyScreenCursor(ScreenCursor cursor);

// While a file list is read: the hour-glass from the threshold-th entry on, and the value found at
// the start back when the reading ends.
class ReadingCursor {
public:
    explicit ReadingCursor(int threshold = 100);
    ~ReadingCursor();
    ReadingCursor(const ReadingCursor&) = delete;
    ReadingCursor& operator=(const ReadingCursor&) = delete;

    void EntryAdded();

private:
    ScreenCursor found_;
    int threshold_;
    int count_ = 0;
};

}  // namespace kvarnel
