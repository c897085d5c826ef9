#pragma once

#include "service/premium_book.h"

#include <QSet>
#include <QString>

#include <optional>

namespace velira {

struct RefreshOptions
{
    bool announceNewBooks = false;
    bool showConfirmation = false;
};

QSet<QString> bookIds(const BookList &books);

// The message a refresh of the shell ends with: the books the library has
// gained since `previous` when asked to announce them and that baseline was
// known, otherwise the confirmation when asked for it, otherwise none.
std::optional<QString> refreshMessage(const QSet<QString> &previous, bool previousKnown,
                                      const QSet<QString> &current, RefreshOptions options, bool loggedIn);

} // namespace velira
