/*
 * Turns a key press into a value and touches no view: both functions work from their arguments
 * alone, so the caller has to carry out the move. A key without a meaning here gives a move of
 * kind None, or no caret step.
 */
#include "page_keys.h"

namespace velira {

PageKeyMove pageKeyMove(int key, Qt::KeyboardModifiers modifiers, int screenful, int line, bool wide, int previous,
                        int next, int pages)
{
    switch (key) {
    case Qt::Key_PageDown:
        return { PageKeyMove::Down, screenful };
    case Qt::Key_PageUp:
        return { PageKeyMove::Down, -screenful };
    case Qt::Key_Space:
        return { PageKeyMove::Down, modifiers & Qt::ShiftModifier ? -screenful : screenful };
    case Qt::Key_Down:
        return { PageKeyMove::Down, line };
    case Qt::Key_Up:
        return { PageKeyMove::Down, -line };
    // The arrows turn pages at every zoom; with Shift they pan a page wider
    // than the view.
    case Qt::Key_Right:
        // On pages that fit the view, Shift with an arrow does nothing rather than turn the page.
        if (modifiers & Qt::ShiftModifier)
            return wide ? PageKeyMove { PageKeyMove::Across, line } : PageKeyMove {};
        return { PageKeyMove::ToPage, 0, next };
    case Qt::Key_Left:
        if (modifiers & Qt::ShiftModifier)
            return wide ? PageKeyMove { PageKeyMove::Across, -line } : PageKeyMove {};
        return { PageKeyMove::ToPage, 0, previous };
    case Qt::Key_Home:
        return { PageKeyMove::ToPage, 0, 0 };
    case Qt::Key_End:
        // Pages count from 0, so the last of 12 is 11.
        return { PageKeyMove::ToPage, 0, pages - 1 };
    default:
        return {};
    }
}

std::optional<PageCaretStep> pageCaretKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Arrow keys can arrive with the keypad flag set, which would fail the exact comparisons
    // below. Other modifiers stay, so Shift+Down is no caret step.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held == Qt::NoModifier && key == Qt::Key_Down)
        return PageCaretStep::LineDown;
    if (held == Qt::NoModifier && key == Qt::Key_Up)
        return PageCaretStep::LineUp;
    if (held == Qt::ControlModifier && key == Qt::Key_Right)
        return PageCaretStep::WordForward;
    if (held == Qt::ControlModifier && key == Qt::Key_Left)
        return PageCaretStep::WordBack;
    return std::nullopt;
}

} // namespace velira
