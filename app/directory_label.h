#pragma once

// A chooser's directory label: the directory, shortened from the left when it is wider than the
// label. The directories after the root give way one by one to "...", then the root goes, and
// last only the final name is left: /data/projects/shop, /.../projects/shop, /.../shop,
// .../shop, shop. The first of these that fits is shown, the final name when none does.

#include <QFontMetrics>
#include <QString>
#include <QStringList>

class QLabel;

namespace kvarnel {

// The forms above, longest first; the root "/" has only itself.
QStringList ShortenedForms(const QString& directory);

QString ShortenDirectory(const QString& directory, const QFontMetrics& metrics, int width);

// Shows the directory in the label, in the label's font and width.
void ShowDirectory(QLabel& label, const QString& directory);

}  // namespace kvarnel
