#include "book_card.h"

#include "book_cover.h"
#include "screens/common/colour_roles.h"
#include "screens/common/money.h"
#include "screens/common/open_external.h"
#include "screens/reading/reader/open_reader.h"
#include "ui/buttons.h"
#include "ui/clamped_label.h"
#include "ui/fit_button.h"
#include "ui/icons.h"
#include "ui/make_label.h"
#include "ui/screen_reader_roles.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QToolButton>
#include <QVBoxLayout>

namespace velira {

namespace {

constexpr QRgb favoriteRed = 0xFFE57373;

// The small dark pill over the cover's corner with the book's status.
class StatusPill : public QLabel
{
public:
    StatusPill(const QString &text, QWidget *parent)
        : QLabel(text, parent)
    {
        setObjectName(QStringLiteral("statusPill"));
        setTypeRole(this, TypeRole::Pill);
        setContentsMargins(8, 3, 8, 3);
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        adjustSize();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 200));
        const QRectF box(rect());
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(contentsRect(), Qt::AlignCenter, text());
    }
};

// Between the two purchase buttons, side by side and one above the other.
constexpr int sideBySideGap = 6;
constexpr int stackedGap = 4;

// The outlined look has a border the filled one lacks; both stand 42 high,
// a little lower one above the other, so both fit the card's height.
int purchaseHeight(int lines, bool stacked)
{
    if (stacked)
        return 37;
    return lines > 1 ? 56 : 42;
}

// The theme's card (surface fill, faint gold outline, 18 px corners) at
// `size`, drawn once per size and shared by every card of that size.
QPixmap cardFrame(QSize size, qreal ratio)
{
    const QString key
        = QStringLiteral("velira-book-card-%1x%2@%3").arg(size.width()).arg(size.height()).arg(ratio);
    QPixmap frame;
    if (QPixmapCache::find(key, &frame))
        return frame;
    frame = QPixmap(size * ratio);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    // As the style sheet draws it: the fill under the whole box, the outline
    // a ring over it.
    const QRectF box(QPointF(0, 0), QSizeF(size));
    QPainterPath outer;
    outer.addRoundedRect(box, 18, 18);
    painter.fillPath(outer, QColor::fromRgba(Theme::surface));
    QPainterPath ring = outer;
    ring.addRoundedRect(box.adjusted(1, 1, -1, -1), 17, 17);
    painter.fillPath(ring, QColor::fromRgba(Theme::faintGold));
    painter.end();
    QPixmapCache::insert(key, frame);
    return frame;
}

FitButton *purchaseButton(ButtonVariant variant, const QString &text, QStringView iconName,
                          int maxLines, const QString &objectName, QWidget *parent)
{
    auto *button = new FitButton(text, maxLines, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(text);
    setButtonIcon(button, variant, iconName);
    button->setReadablePixelSize(readablePurchaseType);
    button->setFixedHeight(purchaseHeight(maxLines, false));
    return button;
}

} // namespace

BookCard::BookCard(PremiumApi &api, PremiumBook book, bool showcaseMode, bool purchasesEnabled,
                   bool isFavorite, std::function<void()> onToggleFavorite, QWidget *parent)
    : QFrame(parent)
    , m_api(api)
    , m_book(std::move(book))
    , m_action(cardAction(m_book, showcaseMode, purchasesEnabled))
    , m_favorite(isFavorite)
    , m_onToggleFavorite(std::move(onToggleFavorite))
{
    useScreenReaderRoles();
    setObjectName(QStringLiteral("bookCard"));
    // The card look of the theme, drawn by paintEvent from a shared picture:
    // the style sheet's rounded border, drawn again on every paint, was the
    // largest part of a scrolling step. The outline keeps its pixel, as the
    // style sheet's frame did.
    setContentsMargins(1, 1, 1, 1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 12, 12);
    row->setSpacing(12);
    row->addWidget(buildCoverColumn());

    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(4);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    m_category = new ClampedLabel(QString(), 1, this);
    m_category->setObjectName(QStringLiteral("categoryLabel"));
    setTextRole(m_category, TextRole::LightGold);
    setTypeRole(m_category, TypeRole::Small);
    top->addWidget(m_category, 1, Qt::AlignVCenter);

    m_heart = makeIconButton(u"favorite_border", QString(), QColor::fromRgba(roles::accentGold), this, 22);
    m_heart->setObjectName(QStringLiteral("favoriteButton"));
    m_heart->setFocusPolicy(Qt::StrongFocus);
    connect(m_heart, &QToolButton::clicked, this, [this] {
        // A copy runs: the page answers by binding its cards again, which
        // replaces this card's action while it runs.
        if (const std::function<void()> toggle = m_onToggleFavorite)
            toggle();
    });
    top->addWidget(m_heart, 0, Qt::AlignVCenter);
    text->addLayout(top);

    m_title = new ClampedLabel(QString(), 2, this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    setTextRole(m_title, TextRole::BodyStrong);
    setTypeRole(m_title, TypeRole::CardTitle);
    text->addWidget(m_title);

    m_author = new ClampedLabel(QString(), 1, this);
    m_author->setObjectName(QStringLiteral("authorLabel"));
    setTextRole(m_author, TextRole::Muted);
    text->addWidget(m_author);

    text->addStretch(1);

    m_price = makeLabel(QString(), TextRole::Gold, {}, this);
    m_price->setObjectName(QStringLiteral("priceLabel"));
    setTypeRole(m_price, TypeRole::Lead);
    text->addWidget(m_price);
    buildActionArea(text);
    row->addLayout(text, 1);

    showBook();
}

void BookCard::bind(PremiumBook book, bool showcaseMode, bool purchasesEnabled, bool isFavorite,
                    std::function<void()> onToggleFavorite)
{
    m_book = std::move(book);
    m_action = cardAction(m_book, showcaseMode, purchasesEnabled);
    m_favorite = isFavorite;
    m_onToggleFavorite = std::move(onToggleFavorite);
    m_cover->setBook(m_book);
    showBook();
}

void BookCard::release()
{
    m_cover->release();
}

void BookCard::showBook()
{
    // Every text of the card is set here, for a new card and a recycled one.
    setAccessibleName(m_book.title);
    m_pill->setText(m_book.available ? QStringLiteral("LIBERADO") : QStringLiteral("VITRINE"));
    m_pill->adjustSize();
    m_category->setText(m_book.category);
    m_title->setText(m_book.title);
    m_author->setText(m_book.author);
    // Favourites are kept by identifier; a book without one cannot be kept.
    m_heart->setVisible(!m_book.id.isEmpty());
    m_price->setText(m_book.price > 0 ? money(m_book.price) : QString());
    m_price->setVisible(m_book.price > 0);
    drawHeart();
    showAction();
}

QWidget *BookCard::buildCoverColumn()
{
    m_coverColumn = new QWidget(this);
    m_coverColumn->setObjectName(QStringLiteral("coverColumn"));
    m_coverColumn->setFixedWidth(coverColumnWidth(false));
    auto *fill = new QVBoxLayout(m_coverColumn);
    fill->setContentsMargins(0, 0, 0, 0);
    m_cover = new BookCover(m_book, 13, m_coverColumn);
    m_cover->setObjectName(QStringLiteral("bookCover"));
    fill->addWidget(m_cover);

    m_pill = new StatusPill(QString(), m_coverColumn);
    m_pill->move(8, 8);
    m_pill->raise();
    return m_coverColumn;
}

void BookCard::buildActionArea(QVBoxLayout *column)
{
    // Every kind of action is built once and shown as the book calls for,
    // so a recycled card builds nothing.
    // They stand straight in the text column, so a change of the purchase
    // row reaches the card's layout at once.
    m_actionGap = new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(m_actionGap);

    m_read = purchaseButton(ButtonVariant::Filled, QStringLiteral("Ler agora"), u"auto_stories", 1,
                            QStringLiteral("readButton"), this);
    connect(m_read, &QPushButton::clicked, this, [this] { openReader(this, m_api, m_book); });
    column->addWidget(m_read);

    m_purchaseRow = new QWidget(this);
    m_purchaseRow->setObjectName(QStringLiteral("purchaseRow"));
    auto *buttons = new QHBoxLayout(m_purchaseRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(sideBySideGap);
    m_purchaseButtons = buttons;
    m_buyHere = purchaseButton(ButtonVariant::Filled, QStringLiteral("Comprar VELIRA"), u"shopping_bag_outline",
                               1, QStringLiteral("buyHereButton"), m_purchaseRow);
    connect(m_buyHere, &QPushButton::clicked, this, [this] { openExternal(this, m_book.checkoutUrl); });
    buttons->addWidget(m_buyHere, 1);
    m_buyAmazon = purchaseButton(ButtonVariant::Outlined, QStringLiteral("Comprar na Amazon"), u"open_in_new", 1,
                                 QStringLiteral("buyAmazonButton"), m_purchaseRow);
    connect(m_buyAmazon, &QPushButton::clicked, this, [this] { openExternal(this, amazonAddress(m_book)); });
    buttons->addWidget(m_buyAmazon, 1);
    column->addWidget(m_purchaseRow);

    m_pausedNote = new ClampedLabel(QStringLiteral("Compras temporariamente indisponíveis"), 2, this);
    m_pausedNote->setObjectName(QStringLiteral("purchasesPausedNote"));
    setTextRole(m_pausedNote, TextRole::MutedSmall);
    column->addWidget(m_pausedNote);
}

void BookCard::showAction()
{
    const bool buyHere = m_action == BookAction::BuyBoth || m_action == BookAction::BuyHere;
    const bool buyAmazon = m_action == BookAction::BuyBoth || m_action == BookAction::BuyAmazon;
    m_read->setVisible(m_action == BookAction::Read);
    m_buyHere->setVisible(buyHere);
    // Alone it may take two lines; beside "Comprar VELIRA" it keeps to one.
    m_buyAmazon->setMaxLines(m_action == BookAction::BuyAmazon ? 2 : 1);
    m_buyAmazon->setVisible(buyAmazon);
    m_purchaseRow->setVisible(buyHere || buyAmazon);
    m_pausedNote->setVisible(m_action == BookAction::PausedNote);
    m_actionGap->changeSize(0, m_action == BookAction::Nothing ? 0 : 4, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (QLayout *card = layout())
        card->invalidate();
    // The type of the purchase labels depends on the action too.
    updateLook();
}

void BookCard::setFavorite(bool favorite)
{
    if (favorite == m_favorite)
        return;
    m_favorite = favorite;
    drawHeart();
}

void BookCard::drawHeart()
{
    const QString tip = m_favorite ? QStringLiteral("Remover dos favoritos")
                                   : QStringLiteral("Adicionar aos favoritos");
    m_heart->setIcon(m_favorite ? icon(u"favorite", QColor::fromRgba(favoriteRed))
                                : icon(u"favorite_border", QColor::fromRgba(roles::accentGold)));
    m_heart->setToolTip(tip);
    m_heart->setAccessibleName(tip);
}

void BookCard::updateLook()
{
    // Fitting the purchase labels lays them out at several sizes: done once
    // the card is shown (so has its size and its style's fonts), and again
    // only when what it depends on has changed.
    if (!isVisible())
        return;
    const LookKey key { width(), m_window ? m_window->width() : -1, m_action, m_buyHere->font() };
    if (key == m_lookKey)
        return;
    m_lookKey = key;
    if (m_window)
        setNarrow(isNarrowCard(width(), m_window->width()));
    else
        arrangePurchases();
}

void BookCard::setNarrow(bool narrow)
{
    m_narrow = narrow;
    m_coverColumn->setFixedWidth(coverColumnWidth(narrow));
    const TypeRole type
        = narrow && purchaseTypeFollowsNarrow(m_action) ? TypeRole::CardButtonNarrow : TypeRole::CardButton;
    // Only the purchase buttons step down a size on a narrow card.
    for (FitButton *button : {m_buyHere, m_buyAmazon})
        button->setLargestPixelSize(typeSize(type));
    arrangePurchases();
}

void BookCard::arrangePurchases()
{
    bool sideBySide = true;
    if (m_action == BookAction::BuyBoth) {
        // The text column's width follows from the card's, before any layout.
        const QMargins margins = layout()->contentsMargins();
        const int column
            = width() - margins.left() - margins.right() - coverColumnWidth(m_narrow) - layout()->spacing();
        const int half = (column - sideBySideGap) / 2;
        sideBySide
            = qMin(m_buyHere->pixelSizeAt(half), m_buyAmazon->pixelSizeAt(half)) >= readablePurchaseType;
    }
    // Every measure is set whatever the action, so a recycled card keeps
    // nothing of the book it showed before.
    m_purchaseButtons->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_purchaseButtons->setSpacing(sideBySide ? sideBySideGap : stackedGap);
    for (FitButton *button : {m_buyHere, m_buyAmazon})
        button->setFixedHeight(purchaseHeight(button->maxLines(), !sideBySide));
}

bool BookCard::purchasesStacked() const
{
    return m_action == BookAction::BuyBoth && m_purchaseButtons->direction() == QBoxLayout::TopToBottom;
}

void BookCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, cardFrame(size(), devicePixelRatioF()));
}

void BookCard::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    QWidget *top = window();
    if (top != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = top;
        top->installEventFilter(this);
    }
    updateLook();
}

void BookCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateLook();
}

bool BookCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        updateLook();
    return QFrame::eventFilter(watched, event);
}

} // namespace velira
