/*
 * Decides, one edit at a time, whether a letter just typed should become a capital. Two remembered
 * positions link an edit to the one before it, so every edit has to be reported in order.
 */
#include "sentence_capitalizer.h"

namespace velira {

bool SentenceCapitalizer::startsSentence(const QString &text, int position)
{
    bool blank = false;
    for (int i = std::min(position, int(text.size())) - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            return true;
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        return blank && (c == u'.' || c == u'!' || c == u'?' || c == u'…');
    }
    return true;
}

std::optional<QChar> SentenceCapitalizer::edited(const QString &text, int position, int removed, int added)
{
    // Both memories last for one edit: they are taken and cleared here, and set again only below.
    // Typing "a" at 0 raises it, erasing it marks 0 as declined, and the next "a" at 0 stays
    // small.
    const std::optional<int> raised = std::exchange(m_raisedAt, std::nullopt);
    const std::optional<int> declined = std::exchange(m_declinedAt, std::nullopt);

    // The capital just raised was erased: the reader does not want it.
    if (raised && added == 0 && removed > 0 && position <= *raised && *raised < position + removed) {
        m_declinedAt = position;
        return std::nullopt;
    }
    if (added != 1 || removed != 0 || position < 0 || position >= text.size())
        return std::nullopt;
    if (declined && *declined == position)
        return std::nullopt;

    const QChar typed = text.at(position);
    const QChar upper = typed.toUpper();
    // A letter with no single-character capital, such as ß, is left as it is.
    if (!typed.isLower() || upper == typed || !startsSentence(text, position))
        return std::nullopt;
    m_raisedAt = position;
    return upper;
}

} // namespace velira
