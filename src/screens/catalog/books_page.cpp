/*
 * Shows one list of books as a scrolling grid of cards and keeps it in step with state pushed in
 * from outside. setBooks() takes a request and, while that is loading, waits for it to settle;
 * showState() then turns its status into a spinner, an error, the empty text or the grid. The grid
 * fills its cells through makeCard() and bindCard(), which read the shown books, the two flags and
 * the favourite ids, so those must be up to date before setCount() is called. A toggle on a card
 * only calls out; the page's own ids change when setFavoriteIds() is called.
 */
#include "books_page.h"

#include "amazon_showcase.h"
#include "book_card.h"
#include "screens/common/error_state.h"
#include "screens/common/page_introduction.h"
#include "ui/lazy_grid.h"
#include "ui/make_label.h"
#include "ui/pull_to_refresh.h"
#include "ui/spinner.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velira {

namespace {

constexpr int sideMargin = 18;

} // namespace

BooksPage::BooksPage(PremiumApi &api, QString title, QString text, PendingRequest<BookList> books,
                     bool showcaseMode, bool purchasesEnabled, QSet<QString> favoriteIds,
                     ToggleFavorite onToggleFavorite, Refresh onRefresh, QWidget *parent)
    : QScrollArea(parent)
    , m_api(api)
    , m_showcaseMode(showcaseMode)
    , m_purchasesEnabled(purchasesEnabled)
    , m_favoriteIds(std::move(favoriteIds))
    , m_onToggleFavorite(std::move(onToggleFavorite))
{
    setObjectName(showcaseMode ? QStringLiteral("showcasePage") : QStringLiteral("libraryPage"));
    setFrameShape(QFrame::NoFrame);
    // Resizing the content with the viewport gives the state area, which has the column's stretch,
    // the height left under the panels.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(title);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("booksContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 18, 0, 24);
    column->setSpacing(16);

    // The panels stand inside the same side margins as the grid.
    auto *panels = new QVBoxLayout;
    panels->setContentsMargins(sideMargin, 0, sideMargin, 0);
    panels->setSpacing(14);
    m_introduction = new PageIntroduction(
        title, text, showcaseMode ? QStringLiteral("storefront_outline") : QStringLiteral("auto_stories_outline"),
        content);
    m_introduction->setObjectName(QStringLiteral("pageIntroduction"));
    panels->addWidget(m_introduction);
    m_amazon = new AmazonShowcase(content);
    panels->addWidget(m_amazon);
    column->addLayout(panels);

    // Holds the spinner, the failure, the empty text and the grid, of which showState() shows at
    // most one at a time.
    auto *state = new QWidget(content);
    state->setObjectName(QStringLiteral("booksState"));
    m_stateColumn = new QVBoxLayout(state);
    m_stateColumn->setContentsMargins(0, 0, 0, 0);
    m_stateColumn->setSpacing(0);

    m_loading = new QWidget(state);
    m_loading->setObjectName(QStringLiteral("booksLoading"));
    auto *spinnerBox = new QVBoxLayout(m_loading);
    spinnerBox->addWidget(new Spinner(36, m_loading), 0, Qt::AlignCenter);
    m_stateColumn->addWidget(m_loading, 1);

    m_empty = makeLabel(emptyText(showcaseMode), TextRole::Muted, LabelOption::Centred | LabelOption::Wrap,
                        state);
    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setContentsMargins(sideMargin, 24, sideMargin, 24);
    m_stateColumn->addWidget(m_empty, 1);

    m_grid = new LazyGrid([this](int index, QWidget *parent) { return makeCard(index, parent); }, {}, state);
    m_grid->setObjectName(QStringLiteral("booksGrid"));
    // Both casts rely on makeCard() creating nothing but BookCards; a cell of another class would
    // need a checked cast here.
    m_grid->setRecycling([this](int index, QWidget *cell) { bindCard(index, cell); },
                         [](QWidget *cell) { static_cast<BookCard *>(cell)->release(); });
    m_stateColumn->addWidget(m_grid);
    m_stateColumn->addStretch(0);

    column->addWidget(state, 1);
    setWidget(content);

    m_pull = new PullToRefresh(this, std::move(onRefresh));

    m_amazon->setVisible(m_showcaseMode && m_purchasesEnabled);
    // Comes last because it leads to showState(), which touches the spinner, the empty text and
    // the grid made above.
    setBooks(std::move(books));
}

BooksPage::~BooksPage() = default;

QString BooksPage::emptyText(bool showcaseMode)
{
    return showcaseMode ? QStringLiteral("A vitrine está sendo preparada.")
                        : QStringLiteral("Nenhuma obra foi liberada para esta conta.");
}

void BooksPage::setBooks(PendingRequest<BookList> books)
{
    // The same request passes again once its status has moved on, for example from loading to
    // finished. m_drawnRequest is empty before the first drawing, so the constructor's call gets
    // through.
    if (m_drawnRequest && *m_drawnRequest == books && m_drawnStatus == books.status())
        return;
    m_books = std::move(books);
    // Stops listening to the earlier request before a new connection takes its place. On the first
    // call there is no connection yet, and disconnecting does nothing.
    QObject::disconnect(m_settled);
    if (m_books.isLoading()) {
        // A replaced request settling later draws nothing: the handle differs.
        m_settled = m_books.onSettled(this, [this, request = m_books] {
            if (request == m_books)
                showState();
        });
    }
    showState();
}

void BooksPage::showState()
{
    if (m_drawnRequest && *m_drawnRequest == m_books && m_drawnStatus == m_books.status())
        return;
    m_drawnRequest = m_books;
    m_drawnStatus = m_books.status();

    const PendingStatus status = m_books.status();
    // The value is read only from a finished request. Loading and failure leave an empty list, so
    // a reload clears the old cards. The list is replaced before setCount() below, because the
    // grid's callbacks index into it.
    m_shownBooks = status == PendingStatus::Finished ? m_books.value() : BookList{};
    m_loading->setVisible(status == PendingStatus::Loading);

    // Deleting the old error also takes it out of the layout; when there was none, deleting a null
    // pointer is harmless.
    delete m_failure;
    m_failure = nullptr;
    if (status == PendingStatus::Failed) {
        // The spinner's parent is the state widget, which the constructor holds only in a local
        // variable.
        m_failure = new ErrorState(m_books.error(), m_loading->parentWidget());
        m_failure->setObjectName(QStringLiteral("errorState"));
        // Position 1 is just after the spinner. The stretch of 1 matches that of the spinner and
        // the empty text, so the error fills the same space.
        m_stateColumn->insertWidget(1, m_failure, 1);
    }
    m_empty->setVisible(status == PendingStatus::Finished && m_shownBooks.isEmpty());
    m_grid->setVisible(!m_shownBooks.isEmpty());
    m_grid->setCount(int(m_shownBooks.size()));
}

void BooksPage::setPurchasesEnabled(bool enabled)
{
    if (enabled == m_purchasesEnabled)
        return;
    m_purchasesEnabled = enabled;
    m_amazon->setVisible(m_showcaseMode && m_purchasesEnabled);
    // Every card's action may change; the grid rebinds the ones in view.
    m_grid->setCount(int(m_shownBooks.size()));
}

void BooksPage::setFavoriteIds(QSet<QString> ids)
{
    // The set is stored before the cards are updated, so a card made or rebound later reads the
    // same ids as the live ones.
    m_favoriteIds = std::move(ids);
    for (BookCard *card : liveCards())
        card->setFavorite(m_favoriteIds.contains(card->book().id));
}

void BooksPage::keyPressEvent(QKeyEvent *event)
{
    // Standard sequences follow the platform's own habits, such as Command+Up on macOS.
    if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    }
    if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    }
    QScrollArea::keyPressEvent(event);
}

BookCard *BooksPage::card(int index) const
{
    return qobject_cast<BookCard *>(m_grid->cell(index));
}

QList<BookCard *> BooksPage::liveCards() const
{
    QList<BookCard *> cards;
    m_grid->forEachLive([&cards](int, QWidget *cell) {
        if (auto *card = qobject_cast<BookCard *>(cell))
            cards << card;
    });
    return cards;
}

QWidget *BooksPage::makeCard(int index, QWidget *parent)
{
    // An index outside the shown list yields no card rather than reading past its end.
    if (index < 0 || index >= m_shownBooks.size())
        return nullptr;
    const PremiumBook &book = m_shownBooks.at(index);
    return new BookCard(m_api, book, m_showcaseMode, m_purchasesEnabled, m_favoriteIds.contains(book.id),
                        toggleFor(book.id), parent);
}

// Makes no range check of its own: the index must lie inside m_shownBooks.
void BooksPage::bindCard(int index, QWidget *cell)
{
    const PremiumBook &book = m_shownBooks.at(index);
    static_cast<BookCard *>(cell)->bind(book, m_showcaseMode, m_purchasesEnabled,
                                        m_favoriteIds.contains(book.id), toggleFor(book.id));
}

// The function keeps its own copy of the id, so it still names the right book after m_shownBooks
// is replaced. It also holds the page's pointer and must not be called once the page is gone. An
// empty callback is allowed and makes the toggle do nothing.
std::function<void()> BooksPage::toggleFor(const QString &id)
{
    return [this, id] {
        if (m_onToggleFavorite)
            m_onToggleFavorite(id);
    };
}

} // namespace velira
