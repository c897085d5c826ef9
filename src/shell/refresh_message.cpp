/*
 * Compares the book ids from before and after a refresh and picks at most one message for the
 * reader.
 */
#include "refresh_message.h"

namespace velira {

QSet<QString> bookIds(const BookList &books)
{
    QSet<QString> ids;
    ids.reserve(books.size());
    for (const PremiumBook &book : books)
        ids.insert(book.id);
    return ids;
}

std::optional<QString> refreshMessage(const QSet<QString> &previous, bool previousKnown,
                                      const QSet<QString> &current, RefreshOptions options, bool loggedIn)
{
    // Without a known baseline, every book would count as new.
    if (options.announceNewBooks && previousKnown) {
        // Only gains count: from {a, b} to {b, c, d} gives 2, and the loss of a goes unmentioned.
        const qsizetype added = (current - previous).size();
        if (added == 1)
            return QStringLiteral("Nova obra adicionada à sua Biblioteca VELIRA.");
        if (added > 1)
            return QString::number(added)
                + QStringLiteral(" novas obras adicionadas à sua Biblioteca VELIRA.");
    }
    // Also reached when new books were to be announced but none came.
    if (options.showConfirmation) {
        return loggedIn ? QStringLiteral("Sua Biblioteca VELIRA já está atualizada.")
                        : QStringLiteral("Vitrine VELIRA atualizada.");
    }
    return std::nullopt;
}

} // namespace velira
