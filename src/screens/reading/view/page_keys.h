#pragma once

#include "screens/reading/book/page_caret.h"

#include <Qt>

#include <optional>

namespace velira {

// What a key asks of the page view.
struct PageKeyMove
{
    enum Kind { None, Down, Across, ToPage };
    Kind kind = None;
    int by = 0; // pixels, for Down (up when negative) and Across
    int page = 0; // for ToPage
};

// The move for `key`: Page Up/Down and Space (Shift+Space back) by a
// `screenful`, the arrows by a `line`; Left and Right to the `previous` or
// the `next` page (or pair), with Shift across when the pages are `wide`er
// than the view; Home and End to the first and the last of `pages`.
PageKeyMove pageKeyMove(int key, Qt::KeyboardModifiers modifiers, int screenful, int line, bool wide, int previous,
                        int next, int pages);

// The caret's move for `key`, read before pageKeyMove: Up and Down by a
// line, Ctrl+Left and Ctrl+Right by a word. Left and Right alone turn pages.
std::optional<PageCaretStep> pageCaretKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace velira
