// The window as its own process for the signal tests: kvarnel's start-up with its signal
// handling, the main window opened in DIR with LEFT and RIGHT chosen, and "Hasonlít" clicked
// once the message loop runs.
//
//   window_signal_child DIR LEFT RIGHT
//
// Every line a pane gets is written to stdout the moment it is complete, as "1 " (left pane) or
// "2 " (right pane) and the line; "rest" follows once the click handler has returned. The window
// then stays open until a signal ends it. Output goes out by write(2), unbuffered, so what the
// process ends with is all it ever wrote.

#include "app/bit_btn.h"
#include "app/file_list_box.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "process/process_setup.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <iostream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) _exit(3);
        done += static_cast<std::size_t>(n);
    }
}

// Writes each complete line of the pane as it appears: all blocks but the last, the empty one
// the pane's caret waits in.
void Mirror(QPlainTextEdit* pane, const std::string& tag) {
    auto written = std::make_shared<int>(0);
    QTextDocument* document = pane->document();
    QObject::connect(document, &QTextDocument::contentsChanged, pane, [=] {
        const int complete = document->blockCount() - 1;
        if (complete < *written) *written = 0;  // cleared
        for (; *written < complete; ++*written) {
            Say(tag + document->findBlockByNumber(*written).text().toStdString());
        }
    });
}

bool Choose(kvarnel::FileListBox& list, const QString& name) {
    const auto found = list.findItems(name, Qt::MatchExactly);
    if (found.size() != 1) return false;
    list.setCurrentItem(found.first());
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    kvarnel::EnsureStandardDescriptors();
    if (argc != 4) {
        std::cerr << "usage: window_signal_child DIR LEFT RIGHT\n";
        return 2;
    }
    kvarnel::StopWindowOnSignals();
    QApplication application(argc, argv);
    kvarnel::SetApplicationTitle();
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 2;
    const QString left = QString::fromLocal8Bit(argv[2]);
    const QString right = QString::fromLocal8Bit(argv[3]);
    return kvarnel::RunApplication([&]() -> std::unique_ptr<QWidget> {
        auto form = std::make_unique<kvarnel::TForm1>();
        if (!Choose(*form->FileListBox1, left) || !Choose(*form->FileListBox2, right)) {
            std::cerr << "window_signal_child: the files to compare are not listed\n";
            _exit(2);  // nothing is attached yet
        }
        Mirror(form->Memo1, "1 ");
        Mirror(form->Memo2, "2 ");
        kvarnel::TForm1* window = form.get();
        QTimer::singleShot(0, window, [window] {
            window->BitBtn1->click();
            Say("rest");
        });
        return form;
    });
}
