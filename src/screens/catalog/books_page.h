#pragma once

#include "service/pending_request.h"
#include "service/premium_book.h"

#include <QScrollArea>
#include <QSet>

#include <QCoroTask>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace velira {

class AmazonShowcase;
class BookCard;
class LazyGrid;
class PageIntroduction;
class PremiumApi;
class PullToRefresh;
class Spinner;

// A list of books as a grid of cards, in two configurations: the showcase
// (with the Amazon panel while purchases are enabled) and the reader's
// library. Above the grid the page's introduction; in place of the grid a
// spinner, the failure or the empty text while the request calls for them.
// Pulling the page down, or F5, runs `onRefresh`. Ctrl+Home and Ctrl+End
// go to the list's two ends from anywhere in it.
class BooksPage : public QScrollArea
{
    Q_OBJECT

public:
    using ToggleFavorite = std::function<void(const QString &id)>;
    using Refresh = std::function<QCoro::Task<>()>;

    BooksPage(PremiumApi &api, QString title, QString text, PendingRequest<BookList> books,
              bool showcaseMode, bool purchasesEnabled, QSet<QString> favoriteIds,
              ToggleFavorite onToggleFavorite, Refresh onRefresh, QWidget *parent = nullptr);
    ~BooksPage() override;

    // The shell's newer state; each redraws only what it changes.
    void setBooks(PendingRequest<BookList> books);
    void setPurchasesEnabled(bool enabled);
    void setFavoriteIds(QSet<QString> ids);

    bool showcaseMode() const { return m_showcaseMode; }
    bool purchasesEnabled() const { return m_purchasesEnabled; }
    const PendingRequest<BookList> &books() const { return m_books; }

    LazyGrid *grid() const { return m_grid; }
    PullToRefresh *pull() const { return m_pull; }
    // The live card of the book at `index`, or nullptr.
    BookCard *card(int index) const;
    QList<BookCard *> liveCards() const;

    // The empty texts of the two configurations.
    static QString emptyText(bool showcaseMode);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *makeCard(int index, QWidget *parent);
    void bindCard(int index, QWidget *cell);
    std::function<void()> toggleFor(const QString &id);
    void showState();

    PremiumApi &m_api;
    bool m_showcaseMode;
    bool m_purchasesEnabled;
    QSet<QString> m_favoriteIds;
    ToggleFavorite m_onToggleFavorite;
    PendingRequest<BookList> m_books;
    BookList m_shownBooks;
    // What showState() last drew, so repeated notices redraw nothing.
    std::optional<PendingRequest<BookList>> m_drawnRequest;
    PendingStatus m_drawnStatus = PendingStatus::Loading;

    PageIntroduction *m_introduction = nullptr;
    AmazonShowcase *m_amazon = nullptr;
    QVBoxLayout *m_stateColumn = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_failure = nullptr;
    QLabel *m_empty = nullptr;
    LazyGrid *m_grid = nullptr;
    PullToRefresh *m_pull = nullptr;
    QMetaObject::Connection m_settled;
};

} // namespace velira
