#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace velira {

// How a search compares a word with a page's text. Case is always ignored.
struct SearchOptions
{
    // "Diferenciar acentos": "coracao" no longer finds "coração".
    bool exactAccents = false;
    // "Palavras inteiras": "de" no longer finds "pode".
    bool wholeWords = false;
};

// A page's text in the form a search compares: case folded, compatibility
// decomposed (ligatures spelt out), accents dropped unless kept, invisible
// characters and line-end hyphens gone, every run of white space one space.
// Each of its characters knows the characters of the engine's text it came
// from, [from, to), so a match goes back to the engine's indexes.
struct FoldedText
{
    QString text;
    QList<int> from;
    QList<int> to;
};

// A match in the engine's text, [from, to) in its UTF-16 indexes.
struct TextMatch
{
    int from = 0;
    int to = 0;

    friend bool operator==(const TextMatch &, const TextMatch &) = default;
};

// Folds `text` as the engine gives it (lines broken by "\n", "\r\n" or
// "\r"). `boxes`, one a character of `text` when known, tell a zero-width
// non-joiner the engine wrote as a space by the letters either side
// touching, and where words part in text written a letter a line.
FoldedText foldPageText(const QString &text, bool exactAccents, const QList<QRectF> &boxes = {});

// The text as a reader reads it, for showing: the same lines joined, the
// same spaces, the same invisible characters gone, letters unchanged.
FoldedText pageTextAsRead(const QString &text, const QList<QRectF> &boxes = {});

// The word as typed, folded the same way (no page, no boxes).
QString foldQuery(const QString &query, bool exactAccents);

// Every place of `query` (as typed) in `page`, in order, not overlapping.
QList<TextMatch> findMatches(const FoldedText &page, const QString &query, SearchOptions options);

} // namespace velira
