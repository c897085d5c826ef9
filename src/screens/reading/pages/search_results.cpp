/*
 * Turns matches in a page's engine text into rows for a results list: a snippet of the joined text
 * with the match's place in it, held by a Qt list model in page order. The model takes results a
 * page at a time through addPage, whichever page comes first. restart has to run before that,
 * since it sets the page count addPage checks against. Progress counts pages done, so a page
 * without matches still moves it forward.
 */
#include "search_results.h"

#include <algorithm>

namespace velira {

namespace {

const QChar ellipsis(0x2026);

// The match comes in engine offsets and is carried over to the joined text by binary search, so
// `read.from` and `read.to` must be sorted. Where characters map one to one, a match from 5 to 9
// finds the first `to` of at least 6 at index 5 and the first `from` of at least 9 at index 9.
SearchResult resultIn(const FoldedText &read, int page, TextMatch match, int around)
{
    SearchResult result;
    result.page = page;
    result.match = match;
    const QString &line = read.text;
    // The match in the text as read: its first and last characters.
    const auto first = std::lower_bound(read.to.cbegin(), read.to.cend(), match.from + 1);
    const auto last = std::lower_bound(read.from.cbegin(), read.from.cend(), match.to);
    int start = int(first - read.to.cbegin());
    int end = std::max(start, int(last - read.from.cbegin()));
    start = std::min(start, int(line.size()));
    end = std::min(end, int(line.size()));

    // Cut between words, never inside the match.
    int cutStart = std::max(0, start - around);
    // In "a casa do coração", with the match at 10 and `around` 5, the cut falls at 5, the next
    // space is at 6 and the context begins at 7. With no space before the match, it begins at the
    // match itself.
    if (cutStart > 0) {
        const qsizetype space = line.indexOf(u' ', cutStart);
        cutStart = (space >= 0 && space < start) ? int(space) + 1 : start;
    }
    int cutEnd = std::min(int(line.size()), end + around);
    if (cutEnd < line.size()) {
        const qsizetype space = line.lastIndexOf(u' ', cutEnd);
        cutEnd = (space >= end) ? int(space) : end;
    }
    QString context = line.mid(cutStart, cutEnd - cutStart);
    result.markStart = start - cutStart;
    result.markLength = end - start;
    if (cutStart > 0) {
        // The ellipsis and its space push the mark two characters right: from 3 to 5 in that
        // example.
        context.prepend(QString(ellipsis) + u' ');
        result.markStart += 2;
    }
    if (cutEnd < line.size())
        context.append(u' ' + QString(ellipsis));
    result.context = context;
    return result;
}

} // namespace

SearchResult searchResultOf(int page, const QString &pageText, TextMatch match, int around)
{
    return resultIn(pageTextAsRead(pageText), page, match, around);
}

QList<SearchResult> searchResultsOf(int page, const QString &pageText, const QList<TextMatch> &matches,
                                    int around)
{
    QList<SearchResult> results;
    if (matches.isEmpty())
        return results;
    const FoldedText read = pageTextAsRead(pageText);
    results.reserve(matches.size());
    for (const TextMatch &match : matches)
        results.append(resultIn(read, page, match, around));
    return results;
}

QString searchProgressText(int pagesSearched, int pageCount)
{
    return QStringLiteral("Buscando… %1 de %2 páginas").arg(pagesSearched).arg(pageCount);
}

SearchResultsModel::SearchResultsModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_pageName([](int page) { return QString::number(page + 1); })
{
}

void SearchResultsModel::setPageName(std::function<QString(int)> pageName)
{
    // data calls this without a check, so it must hold something callable.
    m_pageName = std::move(pageName);
    if (!m_results.empty())
        Q_EMIT dataChanged(index(0), index(int(m_results.size()) - 1));
}

void SearchResultsModel::restart(int pageCount)
{
    beginResetModel();
    m_results.clear();
    m_pageCount = std::max(0, pageCount);
    m_pageDone.assign(size_t(m_pageCount), false);
    m_searched = 0;
    endResetModel();
    Q_EMIT progressChanged();
}

void SearchResultsModel::addPage(int page, const QList<SearchResult> &results)
{
    if (page < 0 || page >= m_pageCount || m_pageDone[size_t(page)])
        return;
    // Marking the page keeps a repeat from being counted twice, which would complete the search
    // too early.
    m_pageDone[size_t(page)] = true;
    ++m_searched;
    if (!results.isEmpty()) {
        // Pages come in the search's order; rows stay in the book's.
        const auto at = std::lower_bound(m_results.cbegin(), m_results.cend(), page,
                                         [](const SearchResult &r, int p) { return r.page < p; });
        // With rows on pages 2, 2 and 7, page 5 goes in at row 2. The results must carry this same
        // page number, or the order the binary searches need is lost.
        const int row = int(at - m_results.cbegin());
        beginInsertRows({}, row, row + int(results.size()) - 1);
        m_results.insert(m_results.begin() + row, results.cbegin(), results.cend());
        endInsertRows();
    }
    Q_EMIT progressChanged();
}

QString SearchResultsModel::progressText() const
{
    return isComplete() ? QString() : searchProgressText(m_searched, m_pageCount);
}

int SearchResultsModel::rowOf(int page, int indexOnPage) const
{
    const auto at = std::lower_bound(m_results.cbegin(), m_results.cend(), page,
                                     [](const SearchResult &r, int p) { return r.page < p; });
    // For a page without results the search lands on a later page's row or past the end, so both
    // the bound and the row's page are checked.
    const int row = int(at - m_results.cbegin()) + indexOnPage;
    if (indexOnPage < 0 || row >= int(m_results.size()) || m_results[size_t(row)].page != page)
        return -1;
    return row;
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_results.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_results.size()))
        return {};
    const SearchResult &result = m_results[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return result.context;
    case Qt::AccessibleTextRole:
        return QStringLiteral("Página %1: %2").arg(m_pageName(result.page), result.context);
    case PageRole:
        return result.page;
    case MarkStartRole:
        return result.markStart;
    case MarkLengthRole:
        return result.markLength;
    default:
        return {};
    }
}

} // namespace velira
