#pragma once

#include "screens/reading/book/book_search.h"
#include "service/pdf_fetch.h"
#include "service/http_exchange.h"

#include "screens/reading/view/reader_preferences.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QGridLayout;
class QLabel;
class QModelIndex;
class QSplitter;
class QStackedWidget;
class QTreeView;

namespace velira {

class BookModel;
class OutlineLoader;
class OutlineModel;
struct OutlineEntry;
class PageView;
class PremiumApi;
class ReadAloud;
class BookDownload;
class ReaderFailurePanel;
class ReaderLoadingPanel;
class ReaderSearchBar;
class ReaderToolbar;
class SearchFlow;
class SearchResultsPanel;
class ThumbnailPanel;

// The body of the reader, its document view: fetches the book at an address
// with the given headers, shows its progress or its failure (with a way to
// try again), then the pages with page navigation, zoom, the book's outline
// and search, the page thumbnails and the paper. It composes the widgets
// around the open book's model (BookModel), which they all observe.
// Everything it fetches stays in memory and is wiped when it goes.
class ReaderBody : public QWidget
{
    Q_OBJECT
public:
    ReaderBody(PremiumApi &api, QUrl url, HeaderList headers, PdfFetchLimits limits = {},
                    QWidget *parent = nullptr);
    ~ReaderBody() override;

    BookDownload &download() const { return *m_download; }
    PageView *pages() const { return m_pages; }
    BookModel *book() const { return m_book; }
    BookSearch *search() const;
    const QUrl &url() const;

    void setBackdrop(const QColor &colour);

    // Opens the search bar with the keyboard in its field.
    void openSearch();
    // Closes the search bar and clears its marks; false when it was not open.
    bool closeSearch();
    // Gives the keyboard back to the pages from the page field, the outline
    // or the thumbnails, or from the search's field, closing the search;
    // false when it was not in one of them.
    bool returnToPages();

    // In full screen the bars (toolbar, search, the line under the pages)
    // lie over the pages, which keep the whole screen, and show only when
    // asked; `top` is room left above them for the screen's strip.
    void setBarsOverPages(bool over, int top = 0);
    void showBars(bool shown);
    // The bars are being used: the keyboard in them, or the search open.
    bool barsInUse() const;
    // `global` lies on one of the bars shown.
    bool barsUnder(QPoint global) const;

    ThumbnailPanel *thumbnails() const { return m_thumbnails; }
    SearchResultsPanel *searchResults() const { return m_results; }
    ReaderSearchBar *searchBar() const { return m_searchBar; }
    // The open book's outline has been read (and shown, if it has one).
    bool outlineRead() const;
    ReaderToolbar *toolbar() const { return m_toolbar; }
    // Nothing is read aloud from this book any more.
    void stopReading();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildReading();
    void showState();
    void documentReady();
    void showOutline(const QList<OutlineEntry> &entries);
    void goToOutlineEntry(const QModelIndex &index);
    void setOutlineShown(bool shown);
    void setThumbnailsShown(bool shown);
    void fitSidePanels();
    void showPaper(Paper paper);
    void showTwoPages(bool wanted);
    void prepareReadAloud();
    void showProgress();
    // The zoom's figure, and which fit it follows.
    void showZoom();

    BookDownload *m_download = nullptr;
    BookModel *m_book = nullptr;
    QStackedWidget *m_states = nullptr;
    ReaderLoadingPanel *m_loading = nullptr;
    ReaderFailurePanel *m_failure = nullptr;
    ReaderToolbar *m_toolbar = nullptr;
    QWidget *m_topBars = nullptr;
    QGridLayout *m_column = nullptr;
    QLabel *m_progress = nullptr;
    QList<int> m_chapterStarts;
    ReaderSearchBar *m_searchBar = nullptr;
    SearchFlow *m_searchFlow = nullptr;
    SearchResultsPanel *m_results = nullptr;
    QSplitter *m_split = nullptr;
    QTreeView *m_outline = nullptr;
    ThumbnailPanel *m_thumbnails = nullptr;
    // The window's choices of the run, known once the view is in a window.
    QPointer<ReaderPreferences> m_preferences;
    PageView *m_pages = nullptr;
    OutlineModel *m_outlineModel = nullptr;
    OutlineLoader *m_outlineLoader = nullptr;
    ReadAloud *m_readAloud = nullptr;
};

} // namespace velira
