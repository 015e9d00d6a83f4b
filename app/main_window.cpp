#include "app/main_window.h"

#include "app/bit_btn.h"
#include "app/directory_list_box.h"
#include "app/drive_combo_box.h"
#include "app/file_list_box.h"
#include "app/message_boxes.h"
#include "app/screen_cursor.h"
#include "compare/compare_structure.h"
#include "core/errors.h"
#include "firebird/connection_factory.h"
#include "process/client_start.h"
#include "process/interrupt.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace kvarnel {

namespace {

constexpr Qt::WindowFlags kDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

// The system's sans font at 11 pixels: 13 pixels of text height, as the layout is drawn for.
QFont WindowFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QFrame* MakePanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = Place(new QFrame(parent), name, geometry);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    // A disabled chooser only stops taking input; it keeps its normal look.
    QPalette palette = panel->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
    panel->setPalette(palette);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
    // Paths and names are shown as they are, never read as markup.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return Place(label, name, geometry);
}

// A chooser's heading, in bold. It grows to the width of its text: the sizes are those of the
// font the window was first drawn with, and a wider system font must not cut off the "?".
QLabel* MakeTitle(QWidget* parent, const char* name, QRect geometry, const QString& text) {
    auto* label = MakeLabel(parent, name, geometry, text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    geometry.setWidth(std::max(geometry.width(), label->sizeHint().width()));
    label->setGeometry(geometry);
    return label;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, const QRect& geometry) {
    auto* memo = Place(new QPlainTextEdit(parent), name, geometry);
    memo->setReadOnly(true);
    // Read-only binds the user only: the keyboard still moves, selects and copies.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    memo->setUndoRedoEnabled(false);
    return memo;
}

BitBtn* MakeButton(QWidget* parent, const char* name, const QRect& geometry,
                   QStyle::StandardPixmap picture, const QString& text) {
    auto* button =
        Place(new BitBtn(parent->style()->standardIcon(picture), text, parent), name, geometry);
    button->setIconSize(QSize(16, 16));
    return button;
}

}  // namespace

QPoint DesktopCentre(const QRect& desktop, const QSize& outer) {
    return {std::max(0, (desktop.width() - outer.width()) / 2),
            std::max(0, (desktop.height() - outer.height()) / 2)};
}

TForm1::TForm1() : QWidget(nullptr, kDialogFrame) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kMainWindowCaption));
    setFont(WindowFont());
    setFixedSize(kClientWidth, kClientHeight);

    Panel1 = MakePanel(this, "Panel1", {0, 0, 425, 264});
    Panel2 = MakePanel(this, "Panel2", {427, 0, 425, 264});
    Panel3 = MakePanel(this, "Panel3", {0, 264, 852, 312});
    Label1 = MakeTitle(Panel1, "Label1", {12, 8, 74, 13}, QStringLiteral("Mit hasonlít?"));
    Label2 = MakeTitle(Panel2, "Label2", {12, 8, 90, 13}, QStringLiteral("Mihez hasonlít?"));

    DriveComboBox1 = Place(new DriveComboBox(Panel1), "DriveComboBox1", {8, 32, 410, 19});
    DirectoryListBox1 = Place(new DirectoryListBox(Panel1), "DirectoryListBox1", {8, 56, 200, 177});
    FileListBox1 = Place(new FileListBox(Panel1), "FileListBox1", {216, 56, 200, 177});
    Label3 = MakeLabel(Panel1, "Label3", {8, 240, 410, 13}, {});
    DriveComboBox2 = Place(new DriveComboBox(Panel2), "DriveComboBox2", {8, 32, 410, 19});
    DirectoryListBox2 = Place(new DirectoryListBox(Panel2), "DirectoryListBox2", {8, 56, 200, 177});
    FileListBox2 = Place(new FileListBox(Panel2), "FileListBox2", {216, 56, 200, 177});
    Label4 = MakeLabel(Panel2, "Label4", {8, 240, 410, 13}, {});

    Memo1 = MakeMemo(Panel3, "Memo1", {4, 42, 420, 265});
    BitBtn1 = MakeButton(Panel3, "BitBtn1", {366, 4, 120, 33}, QStyle::SP_DialogApplyButton,
                         QStringLiteral("Hasonlít"));
    BitBtn2 = MakeButton(Panel3, "BitBtn2", {773, 4, 75, 33}, QStyle::SP_DialogCloseButton,
                         QStringLiteral("Kilép"));

    // The database side: the client library first, then the connections.
    StartClientLibrary();
    IBDatabase1 = CreateDatabaseConnection("IBDatabase1");
    IBDatabase2 = CreateDatabaseConnection("IBDatabase2");

    Memo2 = MakeMemo(Panel3, "Memo2", {428, 42, 420, 265});

    DriveComboBox1->SetDirList(DirectoryListBox1);
    DirectoryListBox1->SetDirLabel(Label3);
    DirectoryListBox1->SetFileList(FileListBox1);
    DriveComboBox2->SetDirList(DirectoryListBox2);
    DirectoryListBox2->SetDirLabel(Label4);
    DirectoryListBox2->SetFileList(FileListBox2);

    QWidget* const tabOrder[] = {
        DriveComboBox1, DirectoryListBox1, FileListBox1, DriveComboBox2, DirectoryListBox2,
        FileListBox2,   BitBtn1,           Memo1,        BitBtn2,        Memo2};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TForm1::~TForm1() = default;

std::string TForm1::SelectedPath(Side chooser) {
    const FileListBox* list = chooser == Side::Left ? FileListBox1 : FileListBox2;
    return list->SelectedPath().toStdString();
}

void TForm1::ClearPane(Side pane) { Pane(pane)->clear(); }

void TForm1::AppendLine(Side pane, const std::string& text) {
    QPlainTextEdit* memo = Pane(pane);
    // At the very end, whatever the user has selected; the caret follows to the start of the
    // empty line after it, which brings the new last line into view.
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromStdString(text));
    end.insertBlock();
    memo->setTextCursor(end);
    memo->ensureCursorVisible();
}

void TForm1::SetChooserEnabled(Side chooser, bool enabled) {
    QFrame* panel = ChooserPanel(chooser);
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) focus = focusWidget();
    const bool focusInside = focus != nullptr && panel->isAncestorOf(focus);
    panel->setEnabled(enabled);
    // Disabling may have cleared the focus or passed it on to the next control; either way it
    // belongs to the window itself now.
    if (!enabled && focusInside) setFocus(Qt::OtherFocusReason);
}

void TForm1::SetScreenCursor(ScreenCursor cursor) { ApplyScreenCursor(cursor); }

void TForm1::FocusLeftFileList() {
    if (!FileListBox1->isVisible() || !FileListBox1->isEnabled()) {
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    }
    activateWindow();
    FileListBox1->setFocus(Qt::OtherFocusReason);
}

int TForm1::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return ApplicationMessageBox(text, caption, flags);
}

void TForm1::BitBtn1Click() {
    // A stop signal from here on ends the comparison with the process, mid-walk.
    const ComparisonUnderWay underWay;
    RunClickHandler([this] {
        ComparisonComponents components{*this,    *IBDatabase1, *IBDatabase2, ListBox1,
                                        ListBox2, ListBox3,     ListBox4};
        CompareCommand(components);
    });
}

void TForm1::BitBtn2Click() { close(); }

void TForm1::showEvent(QShowEvent* event) {
    if (placements_ == 0) {
        PlaceOnDesktop();
    }
    QWidget::showEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event) {
    PlaceAgainWhenFramed();
    QWidget::moveEvent(event);
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) PlaceAgainWhenFramed();
    return QWidget::event(event);
}

// The frame is known only once the window manager has framed the window, which need not move the
// client: place it again with the real outer size, when it is next moved or activated. The
// user's own moves leave the frame size as it is.
void TForm1::PlaceAgainWhenFramed() {
    if (placements_ > 0 && placements_ < 3 && frameGeometry().size() != placedOuterSize_) {
        PlaceOnDesktop();
    }
}

void TForm1::PlaceOnDesktop() {
    ++placements_;
    placedOuterSize_ = frameGeometry().size();
    move(DesktopCentre(screen()->virtualGeometry(), placedOuterSize_));
}

QPlainTextEdit* TForm1::Pane(Side pane) const { return pane == Side::Left ? Memo1 : Memo2; }

QFrame* TForm1::ChooserPanel(Side chooser) const { return chooser == Side::Left ? Panel1 : Panel2; }

}  // namespace kvarnel
