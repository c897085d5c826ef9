// The document view's side panels: the outline (read after page 1), the
// thumbnails and the search's results, beside the pages in one splitter.
#include "reader_body.h"

#include "outline_loader.h"
#include "reader_toolbar.h"
#include "reading_progress.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/links/outline_model.h"
#include "screens/reading/view/page_view.h"
#include "screens/reading/view/thumbnail_panel.h"
#include "search_results_panel.h"

#include <QSplitter>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace velira {

void ReaderBody::showOutline(const QList<OutlineEntry> &entries)
{
    m_outlineModel->setEntries(entries);
    const bool hasOutline = m_outlineModel->rowCount() > 0;
    m_toolbar->setOutlineAvailable(hasOutline);
    m_outline->expandAll();
    m_chapterStarts = outlineStarts(*m_outlineModel, OutlineModel::PageRole);
    m_toolbar->outlineToggle()->setChecked(hasOutline && window()->width() >= 900);
    showProgress();
}

bool ReaderBody::outlineRead() const
{
    return m_outlineLoader->isRead();
}

void ReaderBody::goToOutlineEntry(const QModelIndex &index)
{
    // An entry without a destination has page -1: it leads nowhere.
    const QVariant page = index.data(OutlineModel::PageRole);
    if (page.isValid() && page.toInt() >= 0)
        m_book->navigator()->jump(page.toInt());
}

void ReaderBody::setOutlineShown(bool shown)
{
    m_outline->setVisible(shown);
    fitSidePanels();
}

void ReaderBody::setThumbnailsShown(bool shown)
{
    m_thumbnails->setVisible(shown);
    fitSidePanels();
    if (shown)
        m_thumbnails->setCurrentPage(std::max(0, m_pages->currentPage()));
}

void ReaderBody::fitSidePanels()
{
    // The side panels keep a width the reader gave them; new ones get a
    // share, and the pages keep the rest.
    QList<int> sizes = m_split->sizes();
    const int outline = !m_outline->isVisibleTo(this) ? 0
        : sizes.value(0) >= 180                       ? sizes.value(0)
                                                      : std::min(280, width() / 3);
    const int thumbnails = !m_thumbnails->isVisibleTo(this) ? 0
        : sizes.value(1) >= 120                             ? sizes.value(1)
                                                            : std::clamp(width() / 5, 120, 200);
    const int results = !m_results->isVisibleTo(this) ? 0
        : sizes.value(3) >= 180                       ? sizes.value(3)
                                                      : std::clamp(width() / 4, 180, 320);
    m_split->setSizes(
        { outline, thumbnails, std::max(200, width() - outline - thumbnails - results), results });
}

} // namespace velira
