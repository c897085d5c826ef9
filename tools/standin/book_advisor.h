#pragma once

#include "sample_data.h"

#include <optional>
#include <string>
#include <vector>

namespace velira::standin {

// Two or three of `books`, a line each, for a question (folded) that asks for
// a book, or that names a genre when no canned reply took it (`claimed`);
// nothing for any other question. The same question always gets the same picks.
std::optional<CannedReply> adviseBooks(const BookAdvice &advice, const std::vector<Book> &books,
                                       const std::string &folded, bool claimed);

} // namespace velira::standin
