#include "search_joiners.h"

#include <algorithm>

namespace velira {

namespace {

// A space between letters this close (a share of their height) is a zero-
// width non-joiner the engine wrote as a space.
constexpr qreal joinerWidth = 0.2;

bool isArabicLetter(char32_t c)
{
    return c >= 0x0600 && QChar::script(c) == QChar::Script_Arabic && QChar::isLetter(c);
}

// The Arabic letters of the word that ends at `end` (or starts at `start`),
// marks skipped, within [lineStart, lineEnd).
QString arabicWordBefore(const QString &text, int end, int lineStart)
{
    QString word;
    for (int at = end - 1; at >= lineStart; --at) {
        const char32_t c = text.at(at).unicode();
        if (isCombiningMark(c))
            continue;
        if (!isArabicLetter(c))
            break;
        word.prepend(QChar(c));
    }
    return word;
}

QString arabicWordAfter(const QString &text, int start, int lineEnd)
{
    QString word;
    for (int at = start; at < lineEnd; ++at) {
        const char32_t c = text.at(at).unicode();
        if (isCombiningMark(c))
            continue;
        if (!isArabicLetter(c))
            break;
        word.append(QChar(c));
    }
    return word;
}

QString persianYeh(QString word)
{
    return word.replace(QChar(0x064A), QChar(0x06CC));
}

// Persian writes its verbal prefixes and plural suffixes joined by a zero-
// width non-joiner; none of them stands alone as a word.
bool isJoinedAffix(const QString &before, const QString &after)
{
    static const QString mi = QStringLiteral("\u0645\u06CC");
    static const QString nemi = QStringLiteral("\u0646\u0645\u06CC");
    static const QString ha = QStringLiteral("\u0647\u0627");
    static const QString hay = QStringLiteral("\u0647\u0627\u06CC");
    static const QString hayi = QStringLiteral("\u0647\u0627\u06CC\u06CC");
    const QString b = persianYeh(before);
    const QString a = persianYeh(after);
    return b == mi || b == nemi || a == ha || a == hay || a == hayi;
}

} // namespace

bool isCombiningMark(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

qreal horizontalGap(const QRectF &a, const QRectF &b)
{
    return std::max<qreal>(0, std::max(a.left(), b.left()) - std::min(a.right(), b.right()));
}

bool isJoinerSpace(const QString &text, int at, int lineStart, int lineEnd, const QList<QRectF> &boxes)
{
    if (at <= lineStart || at + 1 >= lineEnd || !isArabicLetter(text.at(at - 1).unicode())
        || !isArabicLetter(text.at(at + 1).unicode()))
        return false;
    if (boxes.size() == text.size()) {
        // The space's own box says nothing: the engine gives the spaces it
        // makes none. The letters either side touch across a non-joiner.
        const QRectF &before = boxes.at(at - 1);
        const QRectF &after = boxes.at(at + 1);
        if (!before.isEmpty() && !after.isEmpty())
            return horizontalGap(before, after) < joinerWidth * std::max(before.height(), after.height());
    }
    return isJoinedAffix(arabicWordBefore(text, at, lineStart), arabicWordAfter(text, at + 1, lineEnd));
}

} // namespace velira
