#pragma once

// What the window tests share: a recorder that answers every message box as it opens, and
// directory trees made for one test.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

namespace kvarnel::testing {

// The choosers' order follows the locale; the tests fix it.
inline void FixLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

struct RecordedBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    int buttonCount = 0;
    Qt::WindowModality modality = Qt::NonModal;
    bool owned = false;
};

// Records each message box that becomes the active modal widget and presses its OK button.
class BoxRecorder final : public QObject {
public:
    BoxRecorder() {
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start(10);
    }

    std::vector<RecordedBox> boxes;

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box == answered_) {
            return;
        }
        answered_ = box;
        boxes.push_back({box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
                         static_cast<int>(box->buttons().size()), box->windowModality(),
                         box->parentWidget() != nullptr});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();
        }
    }

    QTimer timer_;
    // Boxes live on the stack: the next one may well sit at the address of the last.
    QPointer<QMessageBox> answered_;
};

// A fresh directory with the given files (empty) and subdirectories, by canonical path.
class TempTree {
public:
    explicit TempTree(const QStringList& files = {}, const QStringList& directories = {}) {
        QDir root(dir_.path());
        for (const QString& d : directories) {
            root.mkpath(d);
        }
        for (const QString& f : files) {
            AddFile(f);
        }
    }

    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return QDir(dir_.path()).canonicalPath(); }
    QString Path(const QString& relative) const { return Path() + u'/' + relative; }

    void AddFile(const QString& relative) const {
        QFile file(Path(relative));
        file.open(QIODevice::WriteOnly);
    }

private:
    QTemporaryDir dir_;
};

}  // namespace kvarnel::testing
