/*
 * Sorts names with a case-insensitive collator of the default locale; stable_sort keeps names the
 * collator finds equal in their incoming order.
 */
#include "app/name_order.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace kvarnel {

QCollator NameCollator() {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void SortIgnoringCase(QStringList& names) {
    const QCollator collator = NameCollator();
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}

}  // namespace kvarnel
