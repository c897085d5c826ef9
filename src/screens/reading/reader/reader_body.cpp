/*
 * Fetches a book and shows one of three panels for it: loading, failure or the pages with their
 * toolbar, side panels and search. The constructor starts the download and builds all the panels
 * at once; showState() then follows the download, and on Ready documentReady() hands the book to
 * the outline loader, the page model and the reading aloud. Page moves go through the model's
 * navigator, which the toolbar and the progress line listen to. Paper and two-page choices go to
 * the window's ReaderPreferences first and come back as change signals that update the view. Those
 * preferences are known only from the first show, so m_preferences is null until then.
 */
#include "reader_body.h"

#include "outline_loader.h"
#include "paper_button.h"
#include "reader_jumps.h"
#include "reader_search_bar.h"
#include "reader_status_panels.h"
#include "reader_toolbar.h"
#include "reading_progress.h"
#include "screens/reading/aloud/qt_speaker.h"
#include "screens/reading/aloud/read_aloud.h"
#include "screens/reading/aloud/read_aloud_controls.h"
#include "screens/reading/aloud/read_aloud_follower.h"
#include "screens/reading/book/book_download.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/book_search.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/links/outline_model.h"
#include "screens/reading/pages/page_image_cache.h"
#include "screens/reading/pages/page_paper.h"
#include "screens/reading/view/page_view.h"
#include "screens/reading/view/reader_keys.h"
#include "screens/reading/view/reader_preferences.h"
#include "screens/reading/view/thumbnail_panel.h"
#include "search_flow.h"
#include "search_results_panel.h"
#include "ui/announcer.h"
#include "ui/key_forwarding.h"
#include "ui/theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>

namespace velira {

ReaderBody::ReaderBody(PremiumApi &api, QUrl url, HeaderList headers, PdfFetchLimits limits,
                                 QWidget *parent)
    : QWidget(parent)
    , m_download(new BookDownload(api, std::move(url), std::move(headers), limits, this))
    , m_book(new BookModel(this))
{
    // Asked for first: the bytes come while the rest is built.
    m_download->load();
    setObjectName(QStringLiteral("readerBody"));
    setAutoFillBackground(true);
    m_loading = new ReaderLoadingPanel;
    m_failure = new ReaderFailurePanel;
    // A retry runs the same load() again, and its state changes lead back through showState().
    connect(m_failure, &ReaderFailurePanel::retryRequested, m_download, &BookDownload::load);
    // The order of adding fixes the indices used elsewhere: 0 loading, 1 failure, 2 reading.
    // showState() and prepareReadAloud() rely on them.
    m_states = new QStackedWidget(this);
    m_states->addWidget(m_loading);
    m_states->addWidget(m_failure);
    m_states->addWidget(buildReading());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_states);

    connect(m_download, &BookDownload::stateChanged, this, &ReaderBody::showState);
    connect(m_download, &BookDownload::progressChanged, m_loading, &ReaderLoadingPanel::showProgress);
    // Has to come after buildReading(), because setBackdrop() also colours m_pages.
    setBackdrop(readerPageLook().backdrop);
    // The download was started before stateChanged was connected, so whatever state it has reached
    // by now is read here rather than waited for.
    showState();
}

ReaderBody::~ReaderBody()
{
    // Everything that reads the document lets go of it; the book itself
    // goes when the last page being drawn or searched lets go too.
    m_outlineLoader->setBook(nullptr);
    // The child widgets and models are deleted later, by the base class destructors, so they still
    // exist while the book is taken from them.
    m_book->setBook(nullptr);
}

BookSearch *ReaderBody::search() const
{
    return m_book->search();
}

const QUrl &ReaderBody::url() const
{
    return m_download->url();
}

// Runs once, before there is a document. The widgets stay for the life of the body, and
// documentReady() fills them each time a download succeeds.
QWidget *ReaderBody::buildReading()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("readerPages"));
    m_toolbar = new ReaderToolbar(panel);
    m_searchBar = new ReaderSearchBar(*m_book->search(), panel);
    m_searchBar->hide();

    m_outline = new QTreeView(panel);
    m_outline->setObjectName(QStringLiteral("readerOutline"));
    m_outline->setAccessibleName(QStringLiteral("Sumário do livro"));
    m_outline->setHeaderHidden(true);
    m_outline->setUniformRowHeights(true);
    m_outline->setMinimumWidth(180);
    m_outlineModel = new OutlineModel(this);
    m_outline->setModel(m_outlineModel);
    // The outline is read once page 1 is drawn: a long book's outline takes
    // longer than its first page.
    m_outlineLoader = new OutlineLoader(this);
    connect(m_book->images(), &PageImageCache::imageReady, m_outlineLoader, &OutlineLoader::load);
    connect(m_outlineLoader, &OutlineLoader::outlineRead, this, &ReaderBody::showOutline);
    connect(m_outline, &QTreeView::activated, this, &ReaderBody::goToOutlineEntry);
    // A click leaves the keyboard with the pages, where the reading goes
    // on; Enter keeps it in the outline.
    connect(m_outline, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        goToOutlineEntry(index);
        m_pages->setFocus(Qt::OtherFocusReason);
    });

    m_pages = new PageView(panel);
    m_pages->setModel(m_book);
    m_jumps = new ReaderJumps(*m_book, *m_pages, this);
    m_jumps->setBookKey(m_download->url().toString());
    m_thumbnails = new ThumbnailPanel(panel);
    m_thumbnails->showPagesOf(m_book);
    m_split = new QSplitter(Qt::Horizontal, panel);
    // Dragging a handle cannot squeeze a panel away to nothing; panels come and go only by being
    // shown or hidden.
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(m_outline);
    m_split->addWidget(m_thumbnails);
    m_split->addWidget(m_pages);
    // Index 2 is m_pages, after the outline (0) and the thumbnails (1). It alone has a stretch
    // factor, so extra width goes to the pages. A panel inserted before it would shift the index.
    m_split->setStretchFactor(2, 1);
    m_results = new SearchResultsPanel(*m_book->search(), panel);
    m_split->addWidget(m_results);
    m_outline->hide();
    m_thumbnails->hide();
    m_results->hide();

    // A quiet line under the pages; read by a screen reader when asked, not
    // announced at every page.
    m_progress = new QLabel(panel);
    m_progress->setObjectName(QStringLiteral("readerProgress"));
    // Otherwise QLabel would guess the format and could take text that looks like markup as rich
    // text.
    m_progress->setTextFormat(Qt::PlainText);
    m_progress->setContentsMargins(14, 3, 14, 4);
    setTypeRole(m_progress, TypeRole::Hint);
    QPalette dimmed = m_progress->palette();
    dimmed.setColor(QPalette::WindowText, QColor::fromRgba(Theme::dimmedWhite));
    m_progress->setPalette(dimmed);

    // Toolbar and search bar share one container, so setBarsOverPages() and showBars() can move
    // and hide them as one piece.
    m_topBars = new QWidget(panel);
    m_topBars->setObjectName(QStringLiteral("readerTopBars"));
    auto *bars = new QVBoxLayout(m_topBars);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(0);
    bars->addWidget(m_toolbar);
    bars->addWidget(m_searchBar);
    // A grid, so that in full screen the bars can lie over the pages' cell.
    m_column = new QGridLayout(panel);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Row 1 holds the pages and takes all the spare height; rows 0 and 2 keep the natural height
    // of the bars and the progress line.
    m_column->setRowStretch(1, 1);
    m_column->addWidget(m_split, 1, 0);
    // This first call is what puts the bars and the progress line into the grid, so m_column,
    // m_topBars and m_progress must exist by now. Its removeWidget() calls simply find nothing
    // yet.
    setBarsOverPages(false);

    // The page being read inside a pair (a hit on the right page, the end
    // of the book), not the row's first.
    connect(m_book->navigator(), &PageNavigator::currentPageChanged, m_toolbar, &ReaderToolbar::showPage);
    connect(m_book->navigator(), &PageNavigator::currentPageChanged, this, &ReaderBody::showProgress);
    connect(m_pages, &PageView::zoomChanged, this, &ReaderBody::showZoom);
    connect(m_toolbar, &ReaderToolbar::pageRequested, this, [this](int page) {
        // Asking for the page already current makes no jump, yet the keyboard still goes back to
        // the pages.
        if (m_pages->currentPage() != page)
            m_book->navigator()->jump(page);
        m_pages->setFocus();
    });
    connect(m_toolbar, &ReaderToolbar::zoomInRequested, m_pages, &PageView::zoomIn);
    connect(m_toolbar, &ReaderToolbar::zoomOutRequested, m_pages, &PageView::zoomOut);
    connect(m_toolbar, &ReaderToolbar::fitWidthRequested, this, [this] { chooseFit(ReaderFit::Width); });
    connect(m_toolbar, &ReaderToolbar::fitPageRequested, this, [this] { chooseFit(ReaderFit::Page); });
    connect(m_toolbar, &ReaderToolbar::searchRequested, this, &ReaderBody::openSearch);
    connect(m_toolbar, &ReaderToolbar::outlineToggled, this, &ReaderBody::setOutlineShown);
    connect(m_toolbar, &ReaderToolbar::thumbnailsToggled, this, &ReaderBody::setThumbnailsShown);
    connect(m_thumbnails, &ThumbnailPanel::pageChosen, m_book->navigator(), &PageNavigator::jump);
    connect(m_thumbnails, &QListView::clicked, m_pages, [this] { m_pages->setFocus(Qt::OtherFocusReason); });
    // The choice is only stored here. The preferences report it through paperChanged, and
    // showPaper() then updates the pages and the button, so the toolbar and the shortcut share one
    // path. Before the first show there are no preferences and nothing happens.
    connect(m_toolbar, &ReaderToolbar::paperChosen, this, [this](Paper paper) {
        if (m_preferences)
            m_preferences->setPaper(paper);
    });
    connect(m_toolbar, &ReaderToolbar::twoPagesToggled, this, [this](bool wanted) {
        if (m_preferences)
            m_preferences->setTwoPages(wanted);
    });
    // What the reader wants and what the view shows are passed separately, since the view may show
    // single pages although pairs are wanted.
    connect(m_pages, &PageView::twoPagesShownChanged, this,
            [this](bool shown) { m_toolbar->showTwoPages(m_pages->twoPagesWanted(), shown); });

    m_searchFlow = new SearchFlow(*m_book, *m_searchBar, *m_pages, this);
    m_searchFlow->showResultsIn(m_results);
    connect(m_searchBar->resultsToggle(), &QToolButton::toggled, this, [this](bool shown) {
        m_results->setVisible(shown);
        fitSidePanels();
    });
    // A search field has no use for these: they scroll the pages searched.
    forwardKeys(m_searchBar->field(), m_pages, { Qt::Key_PageDown, Qt::Key_PageUp });

    // The keys end in the same functions as the toolbar's buttons. The thumbnails key flips the
    // toolbar's toggle rather than the panel, so the button cannot disagree with the key.
    bindReaderKeys(panel, this,
                   { { ReaderAction::ZoomIn, [this] { m_pages->zoomIn(); } },
                     { ReaderAction::ZoomOut, [this] { m_pages->zoomOut(); } },
                     { ReaderAction::FitWidth, [this] { chooseFit(ReaderFit::Width); } },
                     { ReaderAction::FitPage, [this] { chooseFit(ReaderFit::Page); } },
                     { ReaderAction::Find, [this] { openSearch(); } },
                     { ReaderAction::FindNext, [this] { m_searchFlow->step(1); } },
                     { ReaderAction::FindPrevious, [this] { m_searchFlow->step(-1); } },
                     { ReaderAction::SearchResults,
                       [this] {
                           openSearch();
                           m_searchFlow->toggleResults();
                       } },
                     { ReaderAction::NextPaper,
                       [this] {
                           // Steps on from the stored paper, not from what the button happens to
                           // show.
                           if (m_preferences)
                               m_preferences->setPaper(PaperButton::next(m_preferences->paper()));
                       } },
                     { ReaderAction::TwoPages,
                       [this] {
                           if (m_preferences)
                               m_preferences->setTwoPages(!m_preferences->twoPages());
                       } },
                     { ReaderAction::Thumbnails, [this] { m_toolbar->thumbnailsToggle()->toggle(); } } });
    return panel;
}

void ReaderBody::setBackdrop(const QColor &colour)
{
    QPalette look = palette();
    look.setColor(QPalette::Window, colour);
    setPalette(look);
    // The page view keeps a backdrop of its own, so the palette set above is not relied on for it.
    m_pages->setBackdrop(colour);
}

void ReaderBody::showState()
{
    switch (m_download->state()) {
    case BookDownload::State::Idle:
    case BookDownload::State::Downloading:
        // Brings the panel up to date at once; progressChanged only delivers the later figures.
        m_loading->showProgress(m_download->received(), m_download->total());
        m_states->setCurrentIndex(0);
        break;
    case BookDownload::State::Failed:
        m_failure->setText(m_download->failureText());
        m_states->setCurrentIndex(1);
        // Done after the switch, because a widget on a hidden page of the stack cannot take the
        // keyboard right away. Space then retries without the mouse.
        m_failure->retryButton()->setFocus();
        break;
    case BookDownload::State::Ready:
        // Shown first, so the pages are laid out once, at their real width.
        m_states->setCurrentIndex(2);
        documentReady();
        m_pages->setFocus();
        break;
    }
}

// Expects showState() to have made the reading panel current, since its layout is fetched through
// currentWidget(). The order inside matters: old contents out, width settled, fit chosen, then the
// book set.
void ReaderBody::documentReady()
{
    QPdfDocument *document = m_download->document();
    m_toolbar->setPageCount(document->pageCount());
    // Outline and chapter starts of an earlier document must not outlive it. Until the new outline
    // is read, the progress is worked out without chapters.
    m_outlineModel->setEntries({});
    m_toolbar->setOutlineAvailable(false);
    m_chapterStarts.clear();
    // Given before m_book gets the book, so the loader already holds it when the first imageReady
    // for that book arrives.
    m_outlineLoader->setBook(m_download->book());
    // Qt otherwise puts layout off to a later event, and the pages would be fitted to an outdated
    // width.
    if (QLayout *panel = m_states->currentWidget()->layout())
        panel->activate(); // laid out at its real width before the pages are fitted
    // Must precede setBook(), being the fit the book opens with. Without preferences the view
    // keeps the one it has.
    if (m_preferences)
        m_pages->setOpeningFit(m_preferences->fit());
    m_book->setBook(m_download->book());
    // A negative index, meaning no current page, is shown as the first page: max(0, -1) gives 0.
    m_toolbar->showPage(std::max(0, m_book->navigator()->currentPage()));
    // Called outright, so that the line and the zoom controls are right even if the new book
    // changes neither page nor zoom and no signal comes.
    showProgress();
    showZoom();
    prepareReadAloud();
}

void ReaderBody::showProgress()
{
    const int count = m_pages->pageCount();
    // Without pages there is no progress to work out, and the line is left empty.
    if (count <= 0) {
        m_progress->clear();
        return;
    }
    const QString text
        = progressText(readingProgress(m_book->navigator()->currentPage(), count, m_chapterStarts));
    m_progress->setText(text);
    // A set accessible name replaces the label's text for a screen reader, so it has to be renewed
    // together with the text.
    m_progress->setAccessibleName(QStringLiteral("Progresso da leitura: ") + text);
}

void ReaderBody::setBarsOverPages(bool over, int top)
{
    // Both are taken out before they are placed again, so the grid holds a single item for each.
    m_column->removeWidget(m_topBars);
    m_column->removeWidget(m_progress);
    if (over) {
        // Shares cell (1, 0) with the pages. The alignment keeps the bars at their own height
        // instead of filling the cell, and raise() puts them above the pages.
        m_column->addWidget(m_topBars, 1, 0, Qt::AlignTop);
        m_column->addWidget(m_progress, 1, 0, Qt::AlignBottom);
        m_topBars->raise();
        m_progress->raise();
    } else {
        m_column->addWidget(m_topBars, 0, 0);
        m_column->addWidget(m_progress, 2, 0);
    }
    // Over the pages they are opaque; the room above is the strip's.
    m_topBars->setContentsMargins(0, over ? top : 0, 0, 0);
    m_topBars->setAutoFillBackground(over);
    m_progress->setAutoFillBackground(over);
    // Both changes start with the bars visible; on the way back this also restores bars that had
    // been hidden over the pages.
    showBars(true);
}

void ReaderBody::showBars(bool shown)
{
    m_topBars->setVisible(shown);
    m_progress->setVisible(shown);
}

bool ReaderBody::barsInUse() const
{
    const QWidget *focus = QApplication::focusWidget();
    // isHidden() asks for the search bar's own flag. isVisible() would also be false whenever
    // showBars() has hidden the container, and an open search would then not count as use.
    return !m_searchBar->isHidden() || (focus && m_topBars->isAncestorOf(focus));
}

bool ReaderBody::barsUnder(QPoint global) const
{
    // The cast gives both entries the same type, which the braced list needs. A hidden bar is
    // skipped, as its old rectangle would still match the pointer.
    for (const QWidget *bar : { m_topBars, static_cast<QWidget *>(m_progress) }) {
        if (bar->isVisible() && bar->rect().contains(bar->mapFromGlobal(global)))
            return true;
    }
    return false;
}

void ReaderBody::showZoom()
{
    m_toolbar->showZoom(m_pages->zoom());
    // After a zoom by steps the mode is neither of the two, and both fit buttons are shown as off.
    m_toolbar->showFit(m_pages->zoomMode() == PageView::ZoomMode::FitWidth,
                       m_pages->zoomMode() == PageView::ZoomMode::FitPage);
}

void ReaderBody::prepareReadAloud()
{
    // Made once the view is in its window: the speaker and the choices of
    // the run belong to the window.
    if (!m_readAloud) {
        ReaderPreferences &preferences = ReaderPreferences::of(this);
        m_readAloud = new ReadAloud(QtSpeaker::of(this), preferences, this);
        // No pointer is kept: the follower is a child of m_readAloud and is deleted with it.
        new ReadAloudFollower(*m_readAloud, *m_book, *m_pages, m_readAloud);
        auto *controls = new ReadAloudControls(preferences, m_toolbar);
        // Widget 2 is the reading panel, so the shortcuts are added there and not to the loading
        // or failure panel.
        controls->addShortcuts(m_states->widget(2));
        controls->setReading(m_readAloud, [this] {
            // Down a page the book rotates is across its lines: such a page
            // is read from its start.
            auto place = m_pages->topOfView();
            // An unknown rotation counts as none. A place of page 7 at 300 stays as it is on an
            // upright page and becomes page 7 at 0 on a rotated one.
            if (m_book->pageRotation(place.first).value_or(0) != 0)
                place.second = 0;
            return place;
        });
        m_toolbar->addTrailingWidget(controls);
    }
    // Outside the block above, so that a document from a later download replaces the previous one
    // while the controls are made only once.
    m_readAloud->setBook(m_download->book());
}

void ReaderBody::stopReading()
{
    // Null as long as no book has become ready; there is nothing to stop then.
    if (m_readAloud)
        m_readAloud->stop();
}

void ReaderBody::openSearch()
{
    // Both the toolbar and the key end here, and until the book is ready the request is dropped.
    if (m_download->state() == BookDownload::State::Ready)
        m_searchFlow->open();
}

// Tells the caller whether the key press has been used up. With the focus in the outline, the
// first call moves it to the pages and returns true; a second finds it on the pages and returns
// false, so PdfReaderScreen goes on to leave full screen or close the search.
bool ReaderBody::returnToPages()
{
    const QWidget *focus = QApplication::focusWidget();
    // While the loading or failure panel is up the pages are not visible, and there is nowhere to
    // return to.
    if (!focus || !m_pages || !m_pages->isVisible())
        return false;
    // The search field's Escape closes the search, as the field says.
    if (m_searchBar->isAncestorOf(focus))
        return closeSearch();
    for (const QWidget *place : { m_toolbar->pageField(), static_cast<QWidget *>(m_outline),
                                  static_cast<QWidget *>(m_thumbnails), static_cast<QWidget *>(m_results) }) {
        // The focus may sit on the place itself or on a widget inside it; both count.
        if (focus == place || place->isAncestorOf(focus)) {
            m_pages->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

bool ReaderBody::closeSearch()
{
    return m_searchFlow->close();
}

void ReaderBody::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The paper is the window's choice for the run, so it is known only here.
    if (m_preferences)
        return;
    m_preferences = &ReaderPreferences::of(this);
    connect(m_preferences, &ReaderPreferences::paperChanged, this, [this](Paper paper) {
        showPaper(paper);
        announce(this, m_toolbar->paperButton()->accessibleName()); // "Papel da página: Sépia"
    });
    // Applied directly, not through the signal, so the paper the reader opens with is shown
    // without being announced.
    showPaper(m_preferences->paper());
    connect(m_preferences, &ReaderPreferences::twoPagesChanged, this, &ReaderBody::showTwoPages);
    showTwoPages(m_preferences->twoPages());
}

void ReaderBody::chooseFit(ReaderFit fit)
{
    if (fit == ReaderFit::Page)
        m_pages->fitPage();
    else
        m_pages->fitWidth();
    // The buttons must follow the mode even if the new fit happens to give the same zoom factor.
    showZoom();
    if (m_preferences)
        m_preferences->setFit(fit); // the next book opens so
}

void ReaderBody::showTwoPages(bool wanted)
{
    // The wish goes to the view first, because the next line reads back whether pairs are really
    // shown.
    m_pages->setTwoPages(wanted);
    m_toolbar->showTwoPages(wanted, m_pages->twoPagesShown());
}

void ReaderBody::showPaper(Paper paper)
{
    // Model, button and thumbnails are set together here; a further place that shows the paper
    // belongs in this function, so that it follows both the first show and later changes.
    m_book->setPaper(paper);
    m_toolbar->paperButton()->setPaper(paper);
    m_thumbnails->setGround(QColor::fromRgba(paperColours(paper).ground));
}

} // namespace velira
