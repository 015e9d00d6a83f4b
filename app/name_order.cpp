#include "app/name_order.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace kvarnel {

void SortIgnoringCase(QStringList& names) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}

}  // namespace kvarnel
