#pragma once

#include "screens/reading/pages/page_text.h"

#include <optional>

namespace velira {

// The moves of the page's caret from the keys, line by line and word by
// word, as a screen reader reads a document.
enum class PageCaretStep {
    LineUp,
    LineDown,
    WordBack,
    WordForward,
};

// Where `step` from `caret` takes the caret in `page`: the start of the
// line or word it reaches; nullopt past the last one (the reading goes on
// to the next page) or before the first (it stays).
std::optional<int> stepPageCaret(const PageText &page, int caret, PageCaretStep step);

} // namespace velira
