#include "page_caret.h"

namespace velira {

std::optional<int> stepPageCaret(const PageText &page, int caret, PageCaretStep step)
{
    const auto boundary = step == PageCaretStep::LineUp || step == PageCaretStep::LineDown
        ? QAccessible::LineBoundary
        : QAccessible::WordBoundary;
    if (step == PageCaretStep::LineDown || step == PageCaretStep::WordForward) {
        const std::pair<int, int> next = pageTextUnitAfter(page, caret, boundary);
        if (next.first < 0 || next.first <= caret)
            return std::nullopt;
        return next.first;
    }
    // Back: to the start of the unit the caret is in, or of the one before.
    const std::pair<int, int> here = pageTextUnit(page, caret, boundary);
    if (here.first >= 0 && here.first < caret)
        return here.first;
    const std::pair<int, int> before = pageTextUnitBefore(page, caret, boundary);
    if (before.first < 0 || before.first >= caret)
        return std::nullopt;
    return before.first;
}

} // namespace velira
