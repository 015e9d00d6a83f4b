/*
 * Builds shortened forms of a directory path, longest first, and shows the first one that fits a
 * label's pixel width, or the final name when none fits.
 */
#include "app/directory_label.h"

#include <QLabel>

namespace kvarnel {

QStringList ShortenedForms(const QString& directory) {
    const QStringList names = directory.split(u'/', Qt::SkipEmptyParts);
    if (names.isEmpty()) {
        // A root or empty path has no names, so its only form is the path itself.
        return {directory};
    }
    QStringList forms{directory};
    // With /data/projects/shop (three names), cut 1 gives /.../projects/shop and cut 2 gives
    // /.../shop.
    for (qsizetype cut = 1; cut < names.size(); ++cut) {
        forms.append(QStringLiteral("/.../") + names.mid(cut).join(u'/'));
    }
    forms.append(QStringLiteral(".../") + names.last());
    forms.append(names.last());
    return forms;
}

QString ShortenDirectory(const QString& directory, const QFontMetrics& metrics, int width) {
    const QStringList forms = ShortenedForms(directory);
    for (const QString& form : forms) {
        if (metrics.horizontalAdvance(form) <= width) {
            return form;
        }
    }
    return forms.last();
}

void ShowDirectory(QLabel& label, const QString& directory) {
    label.setText(ShortenDirectory(directory, QFontMetrics(label.font()), label.width()));
}

}  // namespace kvarnel
