/*
 * Works out how far into the book a page is and puts it in words. outlineStarts gathers page
 * numbers from the outline, readingProgress turns them into a percentage and the pages left before
 * the next start, and progressText builds the sentence.
 */
#include "reading_progress.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <cmath>

namespace velira {

// Page 11 of 300 with starts 0, 10 and 20 gives 12 * 100 / 300 = 4 % and 20 - 11 - 1 = 8 pages
// left. Without a usable start, leftInChapter stays unset.
ReadingProgress readingProgress(int page, int pageCount, QList<int> chapterStarts)
{
    ReadingProgress progress;
    if (pageCount <= 0 || page < 0)
        return progress;
    page = std::min(page, pageCount - 1);
    progress.percent = int(std::lround((page + 1) * 100.0 / pageCount));
    chapterStarts.removeIf([pageCount](int start) { return start < 0 || start >= pageCount; });
    if (chapterStarts.isEmpty())
        return progress;
    std::sort(chapterStarts.begin(), chapterStarts.end());
    // The chapter ends where the next one begins, the last one with the book.
    const auto next = std::upper_bound(chapterStarts.cbegin(), chapterStarts.cend(), page);
    const int end = next == chapterStarts.cend() ? pageCount : *next;
    progress.leftInChapter = end - page - 1;
    return progress;
}

namespace {

// Walks every level, so a subsection's page counts as a start too.
void collectStarts(const QAbstractItemModel &outline, int pageRole, const QModelIndex &parent, QList<int> &starts)
{
    for (int row = 0; row < outline.rowCount(parent); ++row) {
        const QModelIndex entry = outline.index(row, 0, parent);
        const QVariant page = entry.data(pageRole);
        if (page.isValid() && page.toInt() >= 0)
            starts.append(page.toInt());
        collectStarts(outline, pageRole, entry, starts);
    }
}

} // namespace

QList<int> outlineStarts(const QAbstractItemModel &outline, int pageRole)
{
    QList<int> starts;
    collectStarts(outline, pageRole, {}, starts);
    return starts;
}

QString progressText(const ReadingProgress &progress)
{
    const QString book = QStringLiteral("%1 % do livro").arg(progress.percent);
    // Tests whether a value is set, not whether it is zero: 0 means the chapter's last page.
    if (!progress.leftInChapter)
        return book;
    const int left = *progress.leftInChapter;
    const QString chapter = left == 0 ? QStringLiteral("Última página deste capítulo")
        : left == 1                   ? QStringLiteral("Falta 1 página neste capítulo")
                                      : QStringLiteral("Faltam %1 páginas neste capítulo").arg(left);
    return chapter + QStringLiteral(" • ") + book;
}

} // namespace velira
