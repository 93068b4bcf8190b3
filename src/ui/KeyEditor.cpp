#include "ui/KeyEditor.h"

#include "app/TimeSheetApp.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

KeyEditor::KeyEditor(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("keyedit"));
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    // It holds the focus for the page: a reader names the page, then its cell.
    setAccessibleName(QStringLiteral("Monatsblatt"));
}

int KeyEditor::VirtualKey(int qtKey)
{
    switch (qtKey) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        default:
            break;
    }
    // Digits and letters share their codes with ASCII.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    return 0;
}

bool KeyEditor::event(QEvent* event)
{
    // Tab must reach the dialog-key hook before Qt's focus chain sees it.
    // Ctrl+K is "Kommen/Gehen", not the line edit's delete to the end.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_K && key->modifiers() == Qt::ControlModifier) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (onDialogKey)
                onDialogKey(VK_TAB);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void KeyEditor::keyPressEvent(QKeyEvent* event)
{
    const int vk = VirtualKey(event->key());
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    // A digit or letter is a key of the page only with Ctrl; else it is just
    // its character, and the core is called once for it.
    const bool character = ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) && !ctrl;
    if (vk != 0 && !character && onKeyDown)
        onKeyDown(vk, ctrl, (event->modifiers() & Qt::ShiftModifier) != 0);
    if (!onKeyPress)
        return;
    // Undo and redo are commands, whatever text the platform puts on them.
    if ((vk == VK_Z || vk == VK_Y) && ctrl)
        return;
    for (const QChar c : event->text()) {
        // Delete has no character of its own on the page.
        if (c.unicode() == 0x7F)
            continue;
        onKeyPress(c.unicode());
    }
}

void KeyEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed characters (dead keys) arrive here instead of as key presses.
    if (onKeyPress)
        for (const QChar c : event->commitString())
            onKeyPress(c.unicode());
    event->accept();
}
