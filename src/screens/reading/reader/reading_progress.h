#pragma once

#include <QList>
#include <QString>

#include <optional>

class QAbstractItemModel;
class QModelIndex;

namespace velira {

// How far the reader is: the pages left in the chapter being read (known
// only for a book with an outline) and the share of the book read.
struct ReadingProgress
{
    std::optional<int> leftInChapter; // after the page being read
    int percent = 0;
};

// For `page` (0-based) of `pageCount`, the chapters beginning at
// `chapterStarts` (0-based pages, any order; empty: no outline).
ReadingProgress readingProgress(int page, int pageCount, QList<int> chapterStarts);

// The pages every entry of `outline` leads to, at every level (`pageRole`
// gives an entry's 0-based page; none or -1: it leads nowhere): a chapter
// under a part ends where the next entry of any level begins.
QList<int> outlineStarts(const QAbstractItemModel &outline, int pageRole);

// "Faltam 4 páginas neste capítulo • 37 % do livro", the chapter part only
// when known.
QString progressText(const ReadingProgress &progress);

} // namespace velira
