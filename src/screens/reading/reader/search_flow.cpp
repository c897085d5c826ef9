/*
 * Ties the search bar, the book's search and the page view together. Typed text waits in
 * m_waitingText until startSearch() hands it to the search, whose signals come back as marks to
 * lay over the pages or as steps to show. A step and a choice in the results list both end in
 * showStep(), which reveals the hit at once if its rectangles are known. Otherwise it goes to the
 * hit's page and leaves m_revealing set, so that showMarks() finishes the work when the marks
 * arrive. Scrolling keeps telling the search which pages need their hits located.
 */
#include "search_flow.h"

#include "reader_search_bar.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/view/page_view.h"
#include "screens/reading/view/reader_preferences.h"
#include "search_results_panel.h"

#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QToolButton>

namespace velira {

// The search, the bar and the pages are held by reference: book.search() must not be null, and all
// of them must outlive this object.
SearchFlow::SearchFlow(BookModel &book, ReaderSearchBar &bar, PageView &pages, QObject *parent)
    : QObject(parent)
    , m_book(book)
    , m_search(*book.search())
    , m_bar(bar)
    , m_pages(pages)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(defaultPause);
    connect(&m_pause, &QTimer::timeout, this, &SearchFlow::startSearch);
    connect(&m_bar, &ReaderSearchBar::textChanged, this, &SearchFlow::onTextChanged);
    connect(&m_bar, &ReaderSearchBar::stepRequested, this, &SearchFlow::step);
    connect(&m_bar, &ReaderSearchBar::closeRequested, this, &SearchFlow::close);
    connect(&m_bar, &ReaderSearchBar::optionsChanged, this, &SearchFlow::changeOptions);
    connect(&m_search, &BookSearch::marksChanged, this, &SearchFlow::showMarks);
    connect(&m_search, &BookSearch::marksCleared, this, [this] { m_pages.setMarks(MarkLayer::Search, {}); });
    connect(&m_search, &BookSearch::stepped, this, &SearchFlow::showStep);
    connect(m_pages.verticalScrollBar(), &QScrollBar::valueChanged, this, &SearchFlow::wantInView);
}

void SearchFlow::showResultsIn(SearchResultsPanel *panel)
{
    m_results = panel;
    connect(panel, &SearchResultsPanel::resultChosen, this, &SearchFlow::choose);
}

void SearchFlow::toggleResults()
{
    if (!m_bar.isVisible())
        return;
    if (m_bar.resultsToggle()->isChecked()) {
        m_bar.resultsToggle()->setChecked(false);
        return;
    }
    m_bar.resultsToggle()->setChecked(true);
    // With no panel given yet or no rows in it, the keyboard stays where it was.
    if (m_results && m_search.results().rowCount() > 0)
        m_results->list()->setFocus(Qt::ShortcutFocusReason);
}

void SearchFlow::open()
{
    // The switches as last turned in this run, whichever book.
    m_bar.showOptions(ReaderPreferences::of(&m_bar).searchOptions());
    m_bar.show();
    m_bar.field()->setFocus();
    m_bar.field()->selectAll();
}

bool SearchFlow::close()
{
    if (!m_bar.isVisible())
        return false;
    m_bar.hide();
    m_bar.resultsToggle()->setChecked(false);
    m_bar.field()->clear();
    m_search.clear();
    m_pages.setFocus();
    return true;
}

void SearchFlow::onTextChanged(const QString &text)
{
    m_pause.stop();
    // Spaces at the ends and doubled ones do not count towards typedAtOnce: "ab " is two
    // characters and waits for the pause, "abc" is searched at once. An emptied field also goes
    // straight to startSearch().
    m_waitingText = text.simplified();
    if (m_waitingText.size() >= typedAtOnce || m_waitingText.isEmpty()) {
        startSearch();
        return;
    }
    // What was found for the longer text is not what the field says now.
    m_search.clear();
    m_pause.start();
}

void SearchFlow::startSearch()
{
    m_pause.stop();
    m_revealing = false;
    // Emptying m_waitingText here is what lets step() and changeOptions() tell text still waiting
    // from text already searched. The start page is held at 0 or above.
    m_search.setText(std::exchange(m_waitingText, {}), std::max(0, m_pages.currentPage()), m_bar.options());
    wantInView();
}

void SearchFlow::changeOptions(SearchOptions options)
{
    ReaderPreferences::of(&m_bar).setSearchOptions(options);
    // Text still waiting wins over the text last searched. With neither, the options are only
    // remembered.
    if (m_waitingText.isEmpty())
        m_waitingText = m_search.text();
    if (!m_waitingText.isEmpty())
        startSearch();
}

void SearchFlow::choose(int row)
{
    const SearchResultsModel &results = m_search.results();
    if (row < 0 || row >= results.rowCount())
        return;
    const int page = results.result(row).page;
    // The list counts rows over the whole book, the search counts hits within a page: row 12 on a
    // page whose first row is 10 is hit 2, counted from 0.
    if (m_search.makeCurrent(page, row - results.rowOf(page, 0)))
        showStep(BookSearch::Step::Moved, 1);
}

void SearchFlow::step(int direction)
{
    // Enter or F3 during the pause must not step through the hits of the earlier text, so the
    // waiting text is searched first.
    if (!m_waitingText.isEmpty())
        startSearch();
    if (m_search.text().isEmpty())
        return;
    // From the hit stepped to, while the reader stays where it took them.
    int from = m_pages.currentPage();
    const std::optional<PageMark> hit = m_search.currentHit();
    // The hit's page can differ from the page the view calls current. With the hit on page 13 and
    // the view at 12 since that step, counting goes on from 13; once the reader has moved to page
    // 20, it starts from 20.
    if (hit && from == m_pageAfterStep)
        from = hit->page;
    showStep(m_search.step(direction, from), direction);
}

void SearchFlow::showStep(BookSearch::Step step, int direction)
{
    if (step != BookSearch::Step::Moved && step != BookSearch::Step::Wrapped)
        return;
    // Noted before the view moves, because arrived() reports it as the place left, perhaps only
    // once the hit has been located.
    m_leftPage = m_book.navigator()->currentPage();
    m_revealing = true;
    reveal();
    // reveal() drops the flag when it could show the hit. If it is still set, it stays so after
    // the page change, and the next showMarks() tries again.
    if (m_revealing) {
        // Not located yet: its page meanwhile.
        m_pages.goToPage(m_search.currentHit()->page);
        m_pageAfterStep = m_pages.currentPage();
        arrived();
    }
    wantInView();
    if (step == BookSearch::Step::Wrapped)
        m_bar.showNotice(direction > 0 ? QStringLiteral("Fim do livro: de volta ao início")
                                       : QStringLiteral("Início do livro: de volta ao fim"));
    else
        m_bar.showNotice({});
}

void SearchFlow::reveal()
{
    const std::optional<PageMark> hit = m_search.currentHit();
    if (!m_revealing || !hit || hit->rects.isEmpty())
        return;
    // Cleared before the view moves: scrolling calls wantInView(), and marks arriving from that
    // would otherwise lead back in here.
    m_revealing = false;
    m_pages.reveal(*hit);
    m_pageAfterStep = m_pages.currentPage();
    arrived();
}

void SearchFlow::arrived()
{
    if (const std::optional<PageMark> hit = m_search.currentHit())
        m_book.navigator()->jumped(m_leftPage, hit->page);
}

void SearchFlow::showMarks(const QList<int> &pages)
{
    for (const int page : pages)
        m_pages.setMarksOnPage(MarkLayer::Search, page, m_search.marksOnPage(page));
    // Does nothing unless a step is still waiting for its hit's rectangles.
    reveal();
}

void SearchFlow::wantInView()
{
    if (m_search.text().isEmpty())
        return;
    QList<int> pages;
    if (const std::optional<PageMark> hit = m_search.currentHit())
        pages.append(hit->page);
    const QRect view = m_pages.viewport()->rect();
    const int current = m_pages.currentPage();
    // Only pages near the current one are tested, not the whole book: from page 10 these are 6 to
    // 17, from page 0 they are 0 to 7. The current hit's page was put first, whether in view or
    // not, so a waiting reveal() gets its rectangles.
    for (int page = std::max(0, current - 4); page < std::min(m_pages.pageCount(), current + 8); ++page) {
        if (m_pages.pageRectInView(page).intersects(view))
            pages.append(page);
    }
    m_search.want(pages);
}

} // namespace velira
