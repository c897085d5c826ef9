#pragma once

#include "card_action.h"
#include "service/premium_book.h"

#include <QFont>
#include <QFrame>
#include <QPointer>

#include <functional>

class QBoxLayout;
class QLabel;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

namespace velira {

class BookCover;
class ClampedLabel;
class FitButton;
class PremiumApi;

// One book in the showcase or the library: the cover with its status pill,
// category and heart, title, author, price and the one action that fits
// the book. The card takes the narrow look while its window is 430 pixels
// wide or less, or while it is itself no wider than a card on such a window.
// A long list recycles its cards: bind() shows another book in the same
// widgets.
class BookCard : public QFrame
{
    Q_OBJECT

public:
    BookCard(PremiumApi &api, PremiumBook book, bool showcaseMode, bool purchasesEnabled,
             bool isFavorite, std::function<void()> onToggleFavorite, QWidget *parent = nullptr);

    // Shows another book: texts, cover, heart and action all change before
    // the next paint, so nothing of the previous book shows for a moment.
    void bind(PremiumBook book, bool showcaseMode, bool purchasesEnabled, bool isFavorite,
              std::function<void()> onToggleFavorite);
    // The card leaves the screen: the cover's download is let go.
    void release();

    const PremiumBook &book() const { return m_book; }
    BookAction action() const { return m_action; }

    bool isFavorite() const { return m_favorite; }
    // Redraws the heart only; nothing else of the card changes.
    void setFavorite(bool favorite);

    bool isNarrow() const { return m_narrow; }
    // "Comprar VELIRA" and "Comprar na Amazon" stand one above the other.
    bool purchasesStacked() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCoverColumn();
    void buildActionArea(QVBoxLayout *column);
    void showBook();
    void showAction();
    void drawHeart();
    void updateLook();
    void setNarrow(bool narrow);
    void arrangePurchases();

    PremiumApi &m_api;
    PremiumBook m_book;
    BookAction m_action;
    bool m_favorite = false;
    bool m_narrow = false;
    std::function<void()> m_onToggleFavorite;

    QWidget *m_coverColumn = nullptr;
    BookCover *m_cover = nullptr;
    QLabel *m_pill = nullptr;
    ClampedLabel *m_category = nullptr;
    ClampedLabel *m_title = nullptr;
    ClampedLabel *m_author = nullptr;
    QLabel *m_price = nullptr;
    QToolButton *m_heart = nullptr;
    QSpacerItem *m_actionGap = nullptr;
    FitButton *m_read = nullptr;
    QWidget *m_purchaseRow = nullptr;
    FitButton *m_buyHere = nullptr;
    FitButton *m_buyAmazon = nullptr;
    ClampedLabel *m_pausedNote = nullptr;
    QBoxLayout *m_purchaseButtons = nullptr;
    QPointer<QWidget> m_window;
    // What the look was last worked out for.
    struct LookKey
    {
        int width = -1;
        int windowWidth = -1;
        BookAction action = BookAction::Nothing;
        QFont font;
        bool operator==(const LookKey &) const = default;
    };
    LookKey m_lookKey;
};

} // namespace velira
