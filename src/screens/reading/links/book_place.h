#pragma once

#include <QtGlobal>

#include <optional>

namespace velira {

// A place in the book a destination leads to: the page (0-based) and, where
// the destination gives them, the place on it in points from the top-left
// corner of the page as the engine shows it (its crop box).
struct BookPlace
{
    int page = -1;
    std::optional<qreal> left;
    std::optional<qreal> top;
};

} // namespace velira
