#include "book_card.h"

#include "book_cover.h"
#include "buttons.h"
#include "clamped_label.h"
#include "colour_roles.h"
#include "fit_button.h"
#include "icons.h"
#include "money.h"
#include "open_external.h"
#include "open_reader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace velira {

namespace {

constexpr QRgb favouriteRed = 0xFFE57373;
constexpr int largeButtonType = 15;
constexpr int smallButtonType = 13;

// The small dark pill over the cover's corner with the book's status.
class StatusPill : public QLabel
{
public:
    StatusPill(const QString &text, QWidget *parent)
        : QLabel(text, parent)
    {
        setObjectName(QStringLiteral("statusPill"));
        QFont small = font();
        small.setPixelSize(10);
        small.setWeight(QFont::Bold);
        small.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        setFont(small);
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

FitButton *purchaseButton(ButtonVariant variant, const QString &text, QStringView iconName,
                          int maxLines, const QString &objectName, QWidget *parent)
{
    auto *button = new FitButton(text, maxLines, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(text);
    setButtonIcon(button, variant, iconName);
    button->setReadablePixelSize(readablePurchaseType);
    // The outlined look has a border the filled one lacks; both stand 42 high.
    button->setFixedHeight(maxLines > 1 ? 56 : 42);
    return button;
}

} // namespace

BookCard::BookCard(PremiumApi &api, PremiumBook book, bool showcaseMode, bool purchasesEnabled,
                   bool isFavorite, std::function<void()> onToggleFavorite, QWidget *parent)
    : QFrame(parent)
    , m_api(api)
    , m_book(std::move(book))
    , m_action(cardAction(m_book, showcaseMode, purchasesEnabled))
    , m_onToggleFavorite(std::move(onToggleFavorite))
{
    setObjectName(QStringLiteral("bookCard"));
    setProperty("card", true);
    setAccessibleName(m_book.title);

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
    auto *category = new ClampedLabel(m_book.category, 1, this);
    category->setObjectName(QStringLiteral("categoryLabel"));
    category->setProperty("textRole", QStringLiteral("lightGold"));
    QFont categoryFont = category->font();
    categoryFont.setPixelSize(13);
    category->setFont(categoryFont);
    top->addWidget(category, 1, Qt::AlignVCenter);

    m_heart = makeIconButton(u"favorite_border", QString(), QColor::fromRgba(roles::accentGold), this, 22);
    m_heart->setObjectName(QStringLiteral("favoriteButton"));
    m_heart->setFocusPolicy(Qt::StrongFocus);
    connect(m_heart, &QToolButton::clicked, this, [this] {
        if (m_onToggleFavorite)
            m_onToggleFavorite();
    });
    m_favorite = !isFavorite; // forces the first draw
    setFavorite(isFavorite);
    // Favourites are kept by identifier; a book without one cannot be kept.
    if (m_book.id.isEmpty())
        m_heart->hide();
    top->addWidget(m_heart, 0, Qt::AlignVCenter);
    text->addLayout(top);

    auto *title = new ClampedLabel(m_book.title, 2, this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setProperty("textRole", QStringLiteral("bodyStrong"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(19);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    text->addWidget(title);

    auto *author = new ClampedLabel(m_book.author, 1, this);
    author->setObjectName(QStringLiteral("authorLabel"));
    author->setProperty("textRole", QStringLiteral("muted"));
    text->addWidget(author);

    text->addStretch(1);

    if (m_book.price > 0) {
        auto *price = new QLabel(money(m_book.price), this);
        price->setTextFormat(Qt::PlainText);
        price->setObjectName(QStringLiteral("priceLabel"));
        price->setProperty("textRole", QStringLiteral("gold"));
        QFont priceFont = price->font();
        priceFont.setPixelSize(17);
        price->setFont(priceFont);
        text->addWidget(price);
    }
    if (QWidget *actions = buildActionArea()) {
        text->addSpacing(4);
        text->addWidget(actions);
    }
    row->addLayout(text, 1);
}

QWidget *BookCard::buildCoverColumn()
{
    m_coverColumn = new QWidget(this);
    m_coverColumn->setObjectName(QStringLiteral("coverColumn"));
    m_coverColumn->setFixedWidth(coverColumnWidth(false));
    auto *fill = new QVBoxLayout(m_coverColumn);
    fill->setContentsMargins(0, 0, 0, 0);
    auto *cover = new BookCover(m_book, 13, m_coverColumn);
    cover->setObjectName(QStringLiteral("bookCover"));
    fill->addWidget(cover);

    auto *pill = new StatusPill(m_book.available ? QStringLiteral("LIBERADO") : QStringLiteral("VITRINE"),
                                m_coverColumn);
    pill->move(8, 8);
    pill->raise();
    return m_coverColumn;
}

QWidget *BookCard::buildActionArea()
{
    switch (m_action) {
    case BookAction::Read: {
        auto *read = purchaseButton(ButtonVariant::Filled, QStringLiteral("Ler agora"), u"auto_stories", 1,
                                    QStringLiteral("readButton"), this);
        connect(read, &QPushButton::clicked, this, [this] { openReader(this, m_api, m_book); });
        return read;
    }
    case BookAction::BuyBoth:
    case BookAction::BuyHere:
    case BookAction::BuyAmazon: {
        auto *area = new QWidget(this);
        area->setObjectName(QStringLiteral("purchaseRow"));
        auto *buttons = new QHBoxLayout(area);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(6);
        m_purchaseButtons = buttons;
        if (m_action != BookAction::BuyAmazon) {
            m_buyHere = purchaseButton(ButtonVariant::Filled, QStringLiteral("Comprar VELIRA"),
                                       u"shopping_bag_outline", 1, QStringLiteral("buyHereButton"), area);
            connect(m_buyHere, &QPushButton::clicked, this,
                    [this] { openExternal(this, m_book.checkoutUrl); });
            buttons->addWidget(m_buyHere, 1);
        }
        if (m_action != BookAction::BuyHere) {
            // Alone it may take two lines; beside "Comprar VELIRA" it keeps to one.
            const int lines = m_action == BookAction::BuyAmazon ? 2 : 1;
            m_buyAmazon = purchaseButton(ButtonVariant::Outlined, QStringLiteral("Comprar na Amazon"),
                                         u"open_in_new", lines, QStringLiteral("buyAmazonButton"), area);
            connect(m_buyAmazon, &QPushButton::clicked, this,
                    [this] { openExternal(this, amazonAddress(m_book)); });
            buttons->addWidget(m_buyAmazon, 1);
        }
        return area;
    }
    case BookAction::PausedNote: {
        auto *note = new ClampedLabel(QStringLiteral("Compras temporariamente indisponíveis"), 2, this);
        note->setObjectName(QStringLiteral("purchasesPausedNote"));
        note->setProperty("textRole", QStringLiteral("mutedSmall"));
        return note;
    }
    case BookAction::Nothing:
        break;
    }
    return nullptr;
}

void BookCard::setFavorite(bool favorite)
{
    if (favorite == m_favorite)
        return;
    m_favorite = favorite;
    const QString tip = favorite ? QStringLiteral("Remover dos favoritos")
                                 : QStringLiteral("Adicionar aos favoritos");
    m_heart->setIcon(favorite ? icon(u"favorite", QColor::fromRgba(favouriteRed))
                              : icon(u"favorite_border", QColor::fromRgba(roles::accentGold)));
    m_heart->setToolTip(tip);
    m_heart->setAccessibleName(tip);
}

void BookCard::updateLook()
{
    if (m_window)
        setNarrow(isNarrowCard(width(), m_window->width()));
}

void BookCard::setNarrow(bool narrow)
{
    m_narrow = narrow;
    m_coverColumn->setFixedWidth(coverColumnWidth(narrow));
    const int type = narrow && purchaseTypeFollowsNarrow(m_action) ? smallButtonType : largeButtonType;
    // Only the purchase buttons step down a size on a narrow card.
    for (FitButton *button : {m_buyHere, m_buyAmazon}) {
        if (button)
            button->setLargestPixelSize(type);
    }
    arrangePurchases();
}

void BookCard::arrangePurchases()
{
    if (!m_buyHere || !m_buyAmazon)
        return;
    // The text column's width follows from the card's, before any layout.
    const QMargins margins = layout()->contentsMargins();
    const int column = width() - margins.left() - margins.right() - coverColumnWidth(m_narrow)
        - layout()->spacing();
    const int half = (column - m_purchaseButtons->spacing()) / 2;
    const bool sideBySide = qMin(m_buyHere->pixelSizeAt(half), m_buyAmazon->pixelSizeAt(half))
        >= readablePurchaseType;
    m_purchaseButtons->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // One above the other, a little lower and closer, so both fit the card's height.
    m_purchaseButtons->setSpacing(sideBySide ? 6 : 4);
    for (FitButton *button : {m_buyHere, m_buyAmazon})
        button->setFixedHeight(sideBySide ? 42 : 37);
}

bool BookCard::purchasesStacked() const
{
    return m_purchaseButtons && m_purchaseButtons->direction() == QBoxLayout::TopToBottom;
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
