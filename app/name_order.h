#pragma once

// The order of the choosers' lists: ascending, ignoring letter case, by the collation of the
// default locale (QLocale::setDefault), equal names in the order they came.

#include <QCollator>
#include <QStringList>

namespace kvarnel {

// The collator of that order.
QCollator NameCollator();
void SortIgnoringCase(QStringList& names);

}  // namespace kvarnel
