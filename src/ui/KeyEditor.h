#pragma once

#include <QLineEdit>

#include <functional>

// KeyEditor: holds the keyboard focus of the month page, lies hidden behind the
// scroll area and never keeps text. Keys go on as Windows virtual-key codes
// with the Ctrl and Shift state, then as characters; a digit or letter without
// Ctrl only as its character. Tab goes to the dialog-key hook.
class KeyEditor : public QLineEdit {
public:
    explicit KeyEditor(QWidget* parent = nullptr);

    std::function<void(int key, bool ctrl, bool shift)> onKeyDown;
    std::function<void(char16_t c)> onKeyPress;
    std::function<void(int key)> onDialogKey;

    // The Windows virtual-key code of a Qt key, 0 when it has none we use.
    static int VirtualKey(int qtKey);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};
