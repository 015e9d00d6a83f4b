#pragma once

// The one pointer setting of the whole application, kept as Qt's override cursor: none for
// crDefault, the wait pointer for crHourGlass, the arrow for crArrow. Setting a value replaces the
// one in force; overrides never stack.

#include "compare/window_services.h"

namespace kvarnel {

ScreenCursor CurrentScreenCursor();
void ApplyScreenCursor(ScreenCursor cursor);

// While a file list is read: the hour-glass once an added name lands at position `position` of
// the sorted list (0-based), and the value found at the start back when the reading ends.
class ReadingCursor {
public:
    explicit ReadingCursor(int position = 100);
    ~ReadingCursor();
    ReadingCursor(const ReadingCursor&) = delete;
    ReadingCursor& operator=(const ReadingCursor&) = delete;

    // A name was inserted at index landedAt of the sorted list.
    void EntryAdded(int landedAt);

private:
    ScreenCursor found_;
    int position_;
};

}  // namespace kvarnel
