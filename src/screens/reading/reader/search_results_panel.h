#pragma once

#include <QWidget>

class QLabel;
class QListView;

namespace velira {

class BookSearch;

// The side panel of a search's results: each match's page and its line of
// context, the match in bold, in book order as the pages are searched, with
// how far the search has gone at its foot. The current result is the row
// kept current; a click, Enter or a double click chooses a row.
class SearchResultsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SearchResultsPanel(BookSearch &search, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    QLabel *foot() const { return m_foot; }

Q_SIGNALS:
    void resultChosen(int row);

private:
    void showProgress();
    void showCurrent();

    BookSearch &m_search;
    QListView *m_list = nullptr;
    QLabel *m_foot = nullptr;
};

} // namespace velira
