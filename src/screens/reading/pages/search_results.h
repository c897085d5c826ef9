#pragma once

#include "search_folding.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace velira {

// One place a search found: its page, where it lies in the engine's text,
// and a line of context around it with where the match stands in that line
// (the view draws it bold; the text itself is plain).
struct SearchResult
{
    int page = -1;
    TextMatch match;
    QString context;
    int markStart = 0;
    int markLength = 0;
};

// The result for `match` on `page`, whose engine text is `pageText`: about
// `around` characters each side, cut between words, "…" where cut, the
// lines joined as a reader reads them.
SearchResult searchResultOf(int page, const QString &pageText, TextMatch match, int around = 36);
// The results of all `matches` of one page, its text read once.
QList<SearchResult> searchResultsOf(int page, const QString &pageText, const QList<TextMatch> &matches,
                                    int around = 36);

// "Buscando… N de M páginas", at the foot of a list still filling in.
QString searchProgressText(int pagesSearched, int pageCount);

// The results of one search in book order, filled in as pages are searched
// (in any order) and partial until told complete. A row reads to a screen
// reader as "Página 12: … a casa do coração …", its page named by
// `pageName` (the printed label where the book has them).
class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        PageRole = Qt::UserRole + 1,
        MarkStartRole,
        MarkLengthRole,
    };

    explicit SearchResultsModel(QObject *parent = nullptr);

    // How a page is named, 0-based page in; its number from 1 unless set.
    void setPageName(std::function<QString(int)> pageName);
    // A new search over `pageCount` pages: no rows.
    void restart(int pageCount);
    // The results of one more page searched (none is still a page searched).
    void addPage(int page, const QList<SearchResult> &results);

    int pagesSearched() const { return m_searched; }
    bool isComplete() const { return m_pageCount > 0 && m_searched >= m_pageCount; }
    // The foot's text while filling in; empty once complete.
    QString progressText() const;
    const SearchResult &result(int row) const { return m_results.at(size_t(row)); }
    // The row of the `indexOnPage`-th result of `page`, -1 when not there.
    int rowOf(int page, int indexOnPage) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void progressChanged();

private:
    std::function<QString(int)> m_pageName;
    std::vector<SearchResult> m_results;
    std::vector<bool> m_pageDone;
    int m_pageCount = 0;
    int m_searched = 0;
};

} // namespace velira
