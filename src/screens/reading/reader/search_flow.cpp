#include "search_flow.h"

#include "reader_search_bar.h"
#include "screens/reading/view/page_view.h"

#include <QLineEdit>

namespace velira {

SearchFlow::SearchFlow(BookSearch &search, ReaderSearchBar &bar, PageView &pages, QObject *parent)
    : QObject(parent)
    , m_search(search)
    , m_bar(bar)
    , m_pages(pages)
{
    connect(&m_bar, &ReaderSearchBar::textEdited, this,
            [this](const QString &text) { m_search.setText(text, std::max(0, m_pages.currentPage())); });
    connect(&m_bar, &ReaderSearchBar::stepRequested, this, &SearchFlow::step);
    connect(&m_bar, &ReaderSearchBar::closeRequested, this, &SearchFlow::close);
    connect(&m_search, &BookSearch::changed, this,
            [this] { m_pages.setMarks(MarkLayer::Search, m_search.marks()); });
    connect(&m_search, &BookSearch::stepped, this, &SearchFlow::showStep);
}

void SearchFlow::open()
{
    m_bar.show();
    m_bar.field()->setFocus();
    m_bar.field()->selectAll();
}

bool SearchFlow::close()
{
    if (!m_bar.isVisible())
        return false;
    m_bar.hide();
    m_bar.field()->clear();
    m_search.clear();
    m_pages.setFocus();
    return true;
}

void SearchFlow::step(int direction)
{
    if (m_search.text().isEmpty())
        return;
    // From the hit stepped to, while the reader stays where it took them.
    int from = m_pages.currentPage();
    if (m_search.current() >= 0 && from == m_pageAfterStep)
        from = m_search.hits().at(m_search.current()).page;
    showStep(m_search.step(direction, from), direction);
}

void SearchFlow::showStep(BookSearch::Step step, int direction)
{
    if (step != BookSearch::Step::Moved && step != BookSearch::Step::Wrapped)
        return;
    m_pages.reveal(m_search.hits().at(m_search.current()));
    m_pageAfterStep = m_pages.currentPage();
    if (step == BookSearch::Step::Wrapped)
        m_bar.showNotice(direction > 0 ? QStringLiteral("Fim do livro: de volta ao início")
                                       : QStringLiteral("Início do livro: de volta ao fim"));
    else
        m_bar.showNotice({});
}

} // namespace velira
