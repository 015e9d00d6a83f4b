#pragma once

// The main window, Form1: two database-file choosers side by side, the two report panes, the
// Compare and Exit buttons, the four name lists and the two database connections. It owns all of
// them for the program's whole life and offers the Compare command the window services.

#include "compare/window_services.h"
#include "core/database_connection.h"
#include "core/name_list.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>
#include <string>

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace kvarnel {

class BitBtn;
class DirectoryListBox;
class DriveComboBox;
class FileListBox;

inline constexpr const char* kMainWindowCaption = "...:: Kvarnel ::...";

// Where a window of this outer size (client plus frame and title bar) goes on a desktop that spans
// all monitors: centred by integer division, never left of or above 0.
QPoint DesktopCentre(const QRect& desktop, const QSize& outer);

class TForm1 final : public QWidget, public WindowServices {
public:
    static constexpr int kClientWidth = 852;
    static constexpr int kClientHeight = 576;

    // Builds the window hidden. Fails when the client library cannot be loaded.
    TForm1();
    ~TForm1() override;

    // Window services.
    std::string SelectedPath(Side chooser) override;
    void ClearPane(Side pane) override;
    void AppendLine(Side pane, const std::string& text) override;
    void SetChooserEnabled(Side chooser, bool enabled) override;
    void SetScreenCursor(ScreenCursor cursor) override;
    void FocusLeftFileList() override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;

    // Compare: both comparison passes; a failure that leaves them goes to the standard error box.
    void BitBtn1Click();
    // Exit: closes the window, which ends the program.
    void BitBtn2Click();

    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    QLabel* Label1;
    QLabel* Label2;
    DriveComboBox* DriveComboBox1;
    DirectoryListBox* DirectoryListBox1;
    FileListBox* FileListBox1;
    QLabel* Label3;
    DriveComboBox* DriveComboBox2;
    DirectoryListBox* DirectoryListBox2;
    FileListBox* FileListBox2;
    QLabel* Label4;
    QPlainTextEdit* Memo1;
    BitBtn* BitBtn1;
    BitBtn* BitBtn2;
    std::unique_ptr<DatabaseConnection> IBDatabase1;
    std::unique_ptr<DatabaseConnection> IBDatabase2;
    NameList ListBox1;
    NameList ListBox2;
    NameList ListBox3;
    NameList ListBox4;
    QPlainTextEdit* Memo2;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;
    void PlaceAgainWhenFramed();

private:
    QPlainTextEdit* Pane(Side pane) const;
    QFrame* ChooserPanel(Side chooser) const;
    void PlaceOnDesktop();

    // The outer size the window was last placed with; it is placed again once the window
    // manager has given it its frame.
    QSize placedOuterSize_;
    int placements_ = 0;
};

}  // namespace kvarnel
