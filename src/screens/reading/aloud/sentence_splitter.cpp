/*
 * Cuts page text into sentences and prepares them for speech. splitSentences walks the text with
 * two positions, the start of the open sentence and the character being looked at; line breaks go
 * to startsNewLine, single full stops to fullStop, and the sentence is closed where these find an
 * end. sentencesStartingOn drops a first piece that belongs to the page before, follows an
 * unfinished last sentence onto later pages and passes the joined text through spokenText. Ranges
 * stay offsets into the raw page text, so they can still mark the page.
 */
#include "sentence_splitter.h"

#include <QSet>

namespace velira {

namespace {

// Entries have to be in lower case and without the full stop, since fullStop looks up the lowered
// letters before it.
QSet<QString> words(std::initializer_list<QStringView> list)
{
    QSet<QString> set;
    for (const QStringView word : list)
        set.insert(word.toString());
    return set;
}

// Followed by a name, never the end of a sentence.
const QSet<QString> titles
    = words({ u"sr", u"sra", u"srta", u"srs", u"sras", u"dr", u"dra", u"drs", u"dras", u"prof", u"profa",
              u"profs", u"exmo", u"exma", u"sto", u"sta", u"pe", u"fr", u"gal", u"cel", u"cap", u"ten" });

// Shortened words that end a sentence only when a capital follows.
const QSet<QString> abbreviations
    = words({ u"p", u"pp", u"pág", u"págs", u"etc", u"vol", u"vols", u"ed", u"fig", u"figs", u"ex", u"obs",
              u"n", u"núm", u"av", u"tel", u"séc", u"ltda", u"cia", u"op", u"cit", u"ibid", u"cf", u"trad",
              u"org", u"orgs", u"aprox", u"min", u"máx", u"caps", u"art", u"arts" });

bool isTerminator(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'…';
}

bool isClosing(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'”' || c == u'’' || c == u'»' || c == u')' || c == u']';
}

bool isDash(QChar c)
{
    return c == u'—' || c == u'–' || c == u'-';
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

qsizetype skipSpaces(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

// The first letter of what starts at `at`, past opening quotes, brackets
// and a dialogue dash; a null QChar when there is none.
QChar leadingLetter(QStringView text, qsizetype at)
{
    // A digit is returned as well: "p. 12" gives '1', which is not upper case, so the abbreviation
    // does not end the sentence.
    while (at < text.size()) {
        const QChar c = text[at];
        if (c.isLetterOrNumber())
            return c;
        if (c.isSpace() || isDash(c) || c == u'"' || c == u'\'' || c == u'“' || c == u'‘' || c == u'«'
            || c == u'(' || c == u'[' || c == u'¿' || c == u'¡')
            ++at;
        else
            return QChar();
    }
    return QChar();
}

// The letters just before `at`.
QString wordBefore(QStringView text, qsizetype at)
{
    qsizetype from = at;
    while (from > 0 && text[from - 1].isLetter())
        --from;
    return text.mid(from, at - from).toString();
}

// No and Never part ways only at the end of the text: there No still closes a finished sentence,
// while Never leaves the tail unfinished, so a page ending in "Sr." goes on into the next page.
enum class Stop { No, Yes, Never };

// Whether the full stop at `at` ends the sentence, the next one starting at `next`.
Stop fullStop(QStringView text, qsizetype at, qsizetype next)
{
    const QString word = wordBefore(text, at);
    const QString lower = word.toLower();
    const QChar lead = leadingLetter(text, next);
    if (titles.contains(lower))
        return Stop::Never;
    if (word.size() == 1 && word[0].isUpper())
        return Stop::Never; // an initial: "J. Silva"
    if (abbreviations.contains(lower))
        return lead.isUpper() ? Stop::Yes : Stop::No;
    return lead.isNull() || !lead.isLower() ? Stop::Yes : Stop::No;
}

// A line that starts a turn of dialogue or follows a blank line.
bool startsNewLine(QStringView text, qsizetype breakAt, qsizetype next)
{
    // Breaks at the very end of a page settle nothing, so the sentence may still go on into the
    // next page.
    if (next >= text.size())
        return false;
    int breaks = 0;
    for (qsizetype i = breakAt; i < next; ++i) {
        // CR LF counts once, at the LF: "\r\n\r\n" gives 2 and is a blank line, "\r\n" gives 1 and
        // needs a dash after it to start a new line.
        if (text[i] == u'\n' || text[i] == QChar::ParagraphSeparator
            || (text[i] == u'\r' && (i + 1 >= next || text[i + 1] != u'\n')))
            ++breaks;
    }
    if (breaks >= 2)
        return true;
    const QChar first = text[next];
    if (first == u'—' || first == u'–')
        return true;
    // A plain hyphen needs a space after it, or a wrapped "-se" would pass for dialogue.
    return first == u'-' && next + 1 < text.size() && text[next + 1].isSpace();
}

qsizetype trimmedEnd(QStringView text, qsizetype from, qsizetype to)
{
    while (to > from && text[to - 1].isSpace())
        --to;
    return to;
}

} // namespace

QList<SentenceRange> splitSentences(QStringView text)
{
    QList<SentenceRange> sentences;
    qsizetype start = skipSpaces(text, 0);
    qsizetype at = start;
    const auto close = [&](qsizetype end, qsizetype next, bool finished) {
        const qsizetype trimmed = trimmedEnd(text, start, end);
        if (trimmed > start)
            sentences.append({ start, trimmed, finished });
        // An empty stretch adds no range but still moves the start; inside the loop the caller has
        // to move `at` to the same place.
        start = next;
    };
    while (at < text.size()) {
        const QChar c = text[at];
        if (isLineBreak(c) && at > start) {
            const qsizetype next = skipSpaces(text, at);
            if (startsNewLine(text, at, next)) {
                close(at, next, true);
                at = next;
                continue;
            }
        }
        if (!isTerminator(c)) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && isTerminator(text[end]))
            ++end;
        // "..." and "?!" are runs, so they skip the rules for titles and abbreviations and are
        // judged by what follows them alone.
        const bool lonePoint = c == u'.' && end == at + 1;
        while (end < text.size() && isClosing(text[end]))
            ++end;
        if (end < text.size() && !text[end].isSpace()) {
            at = end; // "1.200", "a.C.", "www.velira"
            continue;
        }
        const qsizetype next = skipSpaces(text, end);
        Stop stop;
        if (lonePoint)
            stop = fullStop(text, at, next);
        else if (next >= text.size())
            stop = Stop::Yes;
        else
            stop = leadingLetter(text, next).isLower() ? Stop::No : Stop::Yes;
        if (stop == Stop::Yes || (stop == Stop::No && next >= text.size())) {
            close(end, next, true);
            at = next;
        } else {
            at = end;
        }
    }
    if (start < text.size())
        close(text.size(), text.size(), false);
    return sentences;
}

QString spokenText(QStringView text)
{
    QString said;
    said.reserve(text.size());
    // A space is held back until another character follows, so none is written at either end and a
    // run gives just one.
    bool space = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // PDF text marks a word hyphenated at a line end with U+FFFE.
        if (c == QChar::SoftHyphen || c.unicode() == 0xFFFE || (c.unicode() < 0x20 && !c.isSpace()))
            continue;
        if ((c == u'-' || c == u'\u2010') && i > 0 && text[i - 1].isLetter()) {
            // "pala-\nvra": the word goes on after the break.
            qsizetype next = i + 1;
            while (next < text.size() && (text[next] == u' ' || text[next] == u'\t'))
                ++next;
            if (next < text.size() && isLineBreak(text[next])) {
                next = skipSpaces(text, next);
                if (next < text.size() && text[next].isLower()) {
                    // The loop's own ++i then lands on the lower-case letter, and neither hyphen
                    // nor break is said; before a capital the hyphen stays.
                    i = next - 1;
                    continue;
                }
            }
        }
        if (c.isSpace()) {
            space = !said.isEmpty();
            continue;
        }
        if (space)
            said.append(u' ');
        space = false;
        said.append(c);
    }
    return said;
}

// pageText is asked for the same page more than once, from one page back to two ahead, so a costly
// lookup should remember its texts, as the one in findSpokenPage does.
QList<Sentence> sentencesStartingOn(int page, int pageCount, const std::function<QString(int)> &pageText)
{
    QList<Sentence> sentences;
    if (page < 0 || page >= pageCount)
        return sentences;
    const QString text = pageText(page);
    QList<SentenceRange> ranges = splitSentences(text);
    if (page > 0 && !ranges.isEmpty()) {
        // If page 4 stops at "ele foi", its last range is unfinished and the first range of page 5
        // is the rest of it, not a beginning; when that is the only range, page 5 yields no
        // sentence.
        const QList<SentenceRange> before = splitSentences(pageText(page - 1));
        if (!before.isEmpty() && !before.constLast().finished)
            ranges.removeFirst();
    }
    for (const SentenceRange &range : std::as_const(ranges)) {
        Sentence sentence;
        sentence.parts.append({ page, range.start, range.end });
        QString said = text.mid(range.start, range.end - range.start);
        bool finished = range.finished;
        // A sentence rarely runs over more than a page or two; a page with
        // no full stop at all is not read as one endless sentence.
        for (int next = page + 1; !finished && next < pageCount && next <= page + 2; ++next) {
            const QString nextText = pageText(next);
            const QList<SentenceRange> nextRanges = splitSentences(nextText);
            if (nextRanges.isEmpty())
                break;
            const SentenceRange &rest = nextRanges.constFirst();
            sentence.parts.append({ next, rest.start, rest.end });
            // The added line break lets spokenText rejoin a word split across pages: "pala-" and
            // "vra" become "palavra".
            said += u'\n' + nextText.mid(rest.start, rest.end - rest.start);
            finished = rest.finished || nextRanges.size() > 1;
        }
        sentence.text = spokenText(said);
        sentences.append(std::move(sentence));
    }
    return sentences;
}

} // namespace velira
