#include "search_folding.h"

#include "search_joiners.h"

#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace velira {

namespace {

// A run of this many lines of a few characters, most of them one alone, is
// text the engine wrote a letter or two a line (a spaced-out heading, a
// table of contents set letter by letter).
constexpr int letterLinesInARun = 3;
constexpr int shortLine = 3;
// Between such lines, a gap this much of the letters' height is a space.
constexpr qreal wordGap = 0.25;

struct Line
{
    int start = 0;
    int end = 0; // before its break
    int next = 0; // after its break
    int letters = 0; // characters other than spaces and marks
};

inline char32_t codePointAt(const QString &text, int at, int *length)
{
    const QChar c = text.at(at);
    if (c.unicode() < 0xD800) {
        *length = 1;
        return c.unicode();
    }
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text.at(at + 1));
    }
    *length = 1;
    return c.unicode();
}

bool isInvisible(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || c == 0xFFFE || c == 0xFFFF;
}

bool isLineEndHyphen(char32_t c)
{
    // 0x02: how some engines write a hyphen they took for a line-end one.
    return c == u'-' || c == 0x00AD || c == 0x2010 || c == 0x02;
}

QList<Line> linesOf(const QString &text)
{
    QList<Line> lines;
    Line line;
    for (int at = 0; at < text.size();) {
        const QChar c = text.at(at);
        if (c == u'\n' || c == u'\r') {
            line.end = at;
            at += (c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n') ? 2 : 1;
            line.next = at;
            lines.append(line);
            line = Line { at, at, at, 0 };
            continue;
        }
        if (c.unicode() < 0x80) {
            if (c.unicode() > 0x20 && c.unicode() != 0x7F)
                ++line.letters;
            ++at;
            continue;
        }
        int length = 1;
        const char32_t point = codePointAt(text, at, &length);
        if (!QChar::isSpace(point) && !isCombiningMark(point) && !isInvisible(point))
            ++line.letters;
        at += length;
    }
    line.end = line.next = int(text.size());
    lines.append(line);
    return lines;
}

// Writes the folded text into buffers sized once (a character folds to
// more only for ligatures and the like), then trims them.
class Folder
{
public:
    Folder(FoldedText &out, qsizetype expected, bool exactAccents, bool asRead)
        : m_out(out)
        , m_exact(exactAccents)
        , m_asRead(asRead)
    {
        grow(expected + 16);
    }

    void finish()
    {
        m_out.text.resize(m_size);
        m_out.from.resize(m_size);
        m_out.to.resize(m_size);
    }

    void space(int from, int to)
    {
        if (m_size == 0 || m_text[m_size - 1] == u' ')
            return;
        put(u' ', from, to);
    }

    // A zero-width non-joiner the engine wrote as a space.
    void joiner(int from, int to)
    {
        if (m_asRead)
            put(QChar(0x200C), from, to);
        else
            nothing(to);
    }

    // Nothing of its own: the character before it covers it.
    void nothing(int to)
    {
        if (m_size > 0 && m_text[m_size - 1] != u' ')
            m_to[m_size - 1] = std::max(m_to[m_size - 1], to);
    }

    void character(char32_t c, int from, int to)
    {
        if (c < 0x80 && c > 0x20 && c != 0x7F) {
            if (!m_asRead && c >= u'A' && c <= u'Z')
                c += u'a' - u'A';
            put(QChar(c), from, to);
            return;
        }
        if (QChar::isSpace(c))
            return space(from, to);
        if (m_asRead && (!isInvisible(c) || c == 0x200C || c == 0x200D)) {
            const QString piece = QString::fromUcs4(&c, 1);
            for (const QChar part : piece)
                put(part, from, to);
            return;
        }
        if (isInvisible(c))
            return nothing(to);
        if (isCombiningMark(c) && !m_exact)
            return nothing(to);
        const QString folded
            = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD).toCaseFolded();
        for (const QChar part : folded) {
            if (part.isSpace())
                space(from, to);
            else if (m_exact || !isCombiningMark(part.unicode()))
                put(part, from, to);
        }
        nothing(to);
    }

private:
    void put(QChar c, int from, int to)
    {
        if (m_size == m_capacity)
            grow(m_capacity * 2);
        m_text[m_size] = c;
        m_from[m_size] = from;
        m_to[m_size] = to;
        ++m_size;
    }

    void grow(qsizetype capacity)
    {
        m_capacity = capacity;
        m_out.text.resize(capacity);
        m_out.from.resize(capacity);
        m_out.to.resize(capacity);
        m_text = m_out.text.data();
        m_from = m_out.from.data();
        m_to = m_out.to.data();
    }

    FoldedText &m_out;
    bool m_exact;
    bool m_asRead;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    QChar *m_text = nullptr;
    int *m_from = nullptr;
    int *m_to = nullptr;
};

void foldLine(Folder &folder, const QString &text, const Line &line, int end, const QList<QRectF> &boxes)
{
    for (int at = line.start; at < end;) {
        int length = 1;
        const char32_t c = codePointAt(text, at, &length);
        if (c == u' ' && isJoinerSpace(text, at, line.start, line.end, boxes))
            folder.joiner(at, at + 1);
        else if (c == 0x00AD || c == 0x02)
            folder.nothing(at + length);
        else
            folder.character(c, at, at + length);
        at += length;
    }
}

// Whether the boxes show a space between the last letter of `line` and the
// first of `next`: a gap, or the next letter on another line of the page.
bool isWordGap(const QString &text, const QList<QRectF> &boxes, const Line &line, const Line &next)
{
    if (boxes.size() != text.size())
        return false;
    int before = line.end - 1;
    while (before >= line.start && boxes.at(before).isEmpty())
        --before;
    int after = next.start;
    while (after < next.end && boxes.at(after).isEmpty())
        ++after;
    if (before < line.start || after >= next.end)
        return false;
    const QRectF &a = boxes.at(before);
    const QRectF &b = boxes.at(after);
    const qreal height = std::max(a.height(), b.height());
    return qAbs(a.center().y() - b.center().y()) > height / 2 || horizontalGap(a, b) > wordGap * height;
}

// Where the text of `line` ends before a hyphen that splits its last word
// with the next line's first, or -1.
int hyphenatedEnd(const QString &text, const Line &line, const Line &next)
{
    int end = line.end;
    while (end > line.start && text.at(end - 1).isSpace())
        --end;
    if (end - 2 < line.start || !isLineEndHyphen(text.at(end - 1).unicode()))
        return -1;
    const QChar before = text.at(end - 2);
    int start = next.start;
    while (start < next.end && text.at(start).isSpace())
        ++start;
    if (start >= next.end)
        return -1;
    const QChar after = text.at(start);
    if (!before.isLetter() || !after.isLetter() || (before.isLower() && after.isUpper()))
        return -1;
    return end - 1;
}

} // namespace

namespace {

FoldedText fold(const QString &text, bool exactAccents, bool asRead, const QList<QRectF> &boxes)
{
    FoldedText out;
    Folder folder(out, text.size(), exactAccents, asRead);

    QList<Line> lines = linesOf(text);
    QList<bool> inLetterRun(lines.size(), false);
    for (qsizetype i = 0; i < lines.size();) {
        qsizetype j = i;
        qsizetype singles = 0;
        for (; j < lines.size() && lines.at(j).letters <= shortLine; ++j)
            singles += lines.at(j).letters <= 1 ? 1 : 0;
        if (j - i >= letterLinesInARun && 2 * singles >= j - i)
            std::fill(inLetterRun.begin() + i, inLetterRun.begin() + j, true);
        i = std::max(j, i + 1);
    }

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line line = lines.at(i);
        const bool last = i + 1 == lines.size();
        const int hyphen = last ? -1 : hyphenatedEnd(text, line, lines.at(i + 1));
        foldLine(folder, text, line, hyphen >= 0 ? hyphen : line.end, boxes);
        if (last)
            break;
        if (hyphen >= 0) {
            // The hyphen, the break and the next line's indent go.
            Line &next = lines[i + 1];
            while (next.start < next.end && text.at(next.start).isSpace())
                ++next.start;
        } else if (inLetterRun.at(i) && inLetterRun.at(i + 1)) {
            // A blank line among letters, or a gap, is the space between words.
            if (line.start == line.end || isWordGap(text, boxes, line, lines.at(i + 1)))
                folder.space(line.end, line.next);
        } else {
            folder.space(line.end, line.next);
        }
    }
    folder.finish();
    return out;
}

} // namespace

FoldedText foldPageText(const QString &text, bool exactAccents, const QList<QRectF> &boxes)
{
    return fold(text, exactAccents, false, boxes);
}

FoldedText pageTextAsRead(const QString &text, const QList<QRectF> &boxes)
{
    return fold(text, true, true, boxes);
}

QString foldQuery(const QString &query, bool exactAccents)
{
    QString folded = foldPageText(query, exactAccents).text;
    if (folded.endsWith(u' '))
        folded.chop(1);
    if (folded.startsWith(u' '))
        folded.remove(0, 1);
    return folded;
}

QList<TextMatch> findMatches(const FoldedText &page, const QString &query, SearchOptions options)
{
    QList<TextMatch> found;
    const QString word = foldQuery(query, options.exactAccents);
    if (word.isEmpty() || page.text.isEmpty())
        return found;
    // Made at the first place found: most pages have none.
    QTextBoundaryFinder words;
    const auto atBoundary = [&](qsizetype at) {
        if (!words.isValid())
            words = QTextBoundaryFinder(QTextBoundaryFinder::Word, page.text);
        words.setPosition(at);
        return words.isAtBoundary();
    };
    qsizetype at = page.text.indexOf(word);
    while (at >= 0) {
        const qsizetype end = at + word.size();
        // With accents kept, "c" is not the "c" of "ç".
        const bool splitsLetter = end < page.text.size() && isCombiningMark(page.text.at(end).unicode());
        const bool whole = !options.wholeWords || (atBoundary(at) && atBoundary(end));
        if (!splitsLetter && whole) {
            found.append({ page.from.at(at), page.to.at(end - 1) });
            at = page.text.indexOf(word, end);
        } else {
            at = page.text.indexOf(word, at + 1);
        }
    }
    return found;
}

} // namespace velira
