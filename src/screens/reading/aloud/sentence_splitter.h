#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace velira {

// A sentence in a text: [start, end) in its characters. `finished` is false
// for the tail of a text that stops before the sentence ends (a page that
// ends mid-sentence).
struct SentenceRange
{
    qsizetype start = 0;
    qsizetype end = 0;
    bool finished = true;

    friend bool operator==(const SentenceRange &, const SentenceRange &) = default;
};

// The sentences of a text the way Brazilian Portuguese writes them: titles
// and abbreviations ("Sr.", "Dra.", "p.", "etc."), numbers ("3,5", "1.200"),
// initials, ellipses, quotes and the dashes of dialogue do not end one; a
// line that opens with a dialogue dash, or a blank line, does.
QList<SentenceRange> splitSentences(QStringView text);

// The words of a piece of page text as they are said: a word hyphenated at
// a line end joined back, line breaks and runs of spaces made one space.
QString spokenText(QStringView text);

// Part of a sentence on one page: [start, end) in that page's text.
struct SentencePart
{
    int page = 0;
    qsizetype start = 0;
    qsizetype end = 0;

    friend bool operator==(const SentencePart &, const SentencePart &) = default;
};

struct Sentence
{
    QList<SentencePart> parts;
    QString text; // as it is said
};

// The sentences that begin on `page`, in order. One that the page leaves
// unfinished goes on into the next pages; the piece at the top of a page
// that finishes the previous page's sentence belongs to that sentence and
// is left out here.
QList<Sentence> sentencesStartingOn(int page, int pageCount, const std::function<QString(int)> &pageText);

} // namespace velira
