#pragma once

// A push button with a small picture that is never the window's default: Enter and Space press
// it only while it has the focus, Escape never does.

#include <QPushButton>

namespace kvarnel {

class BitBtn final : public QPushButton {
public:
    BitBtn(const QIcon& icon, const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kvarnel
