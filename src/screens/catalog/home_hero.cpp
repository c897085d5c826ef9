/*
 * Builds the hero's labels and buttons once, then switches between a visitor's and a reader's look
 * by showing and hiding them instead of rebuilding. The constructor ends by choosing the visitor's
 * look, and later calls to showFor change it. A click goes straight to the matching callback in
 * m_actions. The widget paints its own panel and shadow behind the children, so the layout margins
 * and the painted rectangle both count from shadowPad and have to change together.
 */
#include "home_hero.h"

#include "home_rules.h"
#include "ui/buttons.h"
#include "ui/flow_layout.h"
#include "ui/icons.h"
#include "ui/make_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace velira {

namespace {

constexpr qreal cornerRadius = 24;
constexpr int shadowLayers = 8;

// Calling an empty std::function throws, so a callback that was not supplied turns its button into
// one that does nothing.
void call(const std::function<void()> &action)
{
    if (action)
        action();
}

} // namespace

HomeHero::HomeHero(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("homeHero"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *mark = new QLabel(this);
    mark->setPixmap(iconPixmap(u"menu_book", QColor::fromRgba(Theme::accentGold), 22,
                               devicePixelRatioF()));
    QLabel *caption = makeLabel(QStringLiteral("SUA BIBLIOTECA DIGITAL"), TextRole::Gold, {}, this);
    caption->setObjectName(QStringLiteral("heroCaption"));
    setTypeRole(caption, TypeRole::Overline);
    auto *captionRow = new QHBoxLayout;
    captionRow->setSpacing(8);
    captionRow->addWidget(mark);
    captionRow->addWidget(caption, 1);

    QLabel *headline
        = makeLabel(QStringLiteral("O livro na palma\nda sua mão."), TextRole::Headline, {}, this);
    headline->setObjectName(QStringLiteral("heroHeadline"));

    m_status = makeLabel(QString(), TextRole::Subtitle, LabelOption::Wrap, this);
    m_status->setObjectName(QStringLiteral("heroStatus"));

    m_read = makeButton(ButtonVariant::Filled, QStringLiteral("Começar a ler"), u"play_arrow");
    m_read->setObjectName(QStringLiteral("heroReadButton"));
    connect(m_read, &QPushButton::clicked, this, [this] { call(m_actions.onOpenLibrary); });
    m_login = makeButton(ButtonVariant::Filled, QStringLiteral("Entrar na minha biblioteca"), u"login");
    m_login->setObjectName(QStringLiteral("heroLoginButton"));
    connect(m_login, &QPushButton::clicked, this, [this] { call(m_actions.onOpenLogin); });
    m_showcase = makeButton(ButtonVariant::OutlinedLight, QStringLiteral("Ver vitrine"),
                            u"storefront_outline");
    m_showcase->setObjectName(QStringLiteral("heroShowcaseButton"));
    connect(m_showcase, &QPushButton::clicked, this, [this] { call(m_actions.onOpenShowcase); });
    m_refresh = makeButton(ButtonVariant::Outlined, QStringLiteral("Atualizar biblioteca"), u"sync");
    m_refresh->setObjectName(QStringLiteral("heroRefreshButton"));
    connect(m_refresh, &QPushButton::clicked, this, [this] { call(m_actions.onRefreshLibrary); });

    auto *buttons = new QWidget(this);
    // The buttons have a holder of their own because the flow layout has to be installed on a
    // widget; the holder then takes a single place in the column.
    m_flow = new FlowLayout(buttons, 10, 10);
    for (QPushButton *button : {m_read, m_login, m_showcase, m_refresh}) {
        button->setAccessibleName(button->text());
        m_flow->addWidget(button);
    }

    m_note = makeLabel(QStringLiteral("Uma única conta para todas as suas obras. Novas compras "
                                      "entram automaticamente nesta biblioteca."),
                       TextRole::GoldSmall, LabelOption::Wrap, this);
    m_note->setObjectName(QStringLiteral("heroClosingNote"));
    setTypeRole(m_note, TypeRole::Small);

    auto *column = new QVBoxLayout(this);
    // Counted from the widget's edge, not the panel's. The panel is painted 8 px below the top
    // edge, so a top margin of 10 + 22 = 32 leaves 24 px of padding inside it, the same as at the
    // sides.
    column->setContentsMargins(shadowPad + 24, shadowPad + 22, shadowPad + 24, shadowPad + 24);
    column->setSpacing(12);
    column->addLayout(captionRow);
    column->addWidget(headline);
    column->addWidget(m_status);
    column->addSpacing(4);
    column->addWidget(buttons);
    column->addWidget(m_note);

    // Has to come last: showFor uses the status label, the buttons, the note and the flow without
    // checking for null.
    showFor(false, 0);
}

// The read and login buttons are opposites, so one of them leads the row, while the showcase
// button stays in both looks. The count changes nothing but the status text: showFor(true, 3)
// gives "3 obras disponíveis para você ler agora." with the read, showcase and refresh buttons and
// the closing note.
void HomeHero::showFor(bool loggedIn, qsizetype libraryCount)
{
    m_status->setText(homeStatusLine(loggedIn, libraryCount));
    m_read->setVisible(loggedIn);
    m_login->setVisible(!loggedIn);
    m_refresh->setVisible(loggedIn);
    m_note->setVisible(loggedIn);
    // Other buttons are visible now, so row sizes worked out for the earlier set must not be
    // reused.
    m_flow->invalidate();
}

// Wrapped text and button rows grow taller as the width shrinks. The column layout adds them up
// with its margins, so the room for the shadow is included.
int HomeHero::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void HomeHero::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The insets are 10 px at the sides, 8 at the top and 12 at the bottom: the panel sits 2 px
    // high to leave more room for the lowered shadow.
    const QRectF panel = QRectF(rect()).adjusted(shadowPad, shadowPad - 2, -shadowPad, -shadowPad - 2);

    // A soft shadow: rings fading outwards, a little lower than the panel.
    painter.setPen(Qt::NoPen);
    // Largest first. The shapes are filled, not hollow, so they pile up towards the panel: one
    // faint layer at the rim, eight beside the panel, which together come to roughly half black.
    // The outermost grows by 8 * 1.2 = 9.6 px, just inside the 10 px side pad.
    for (int layer = shadowLayers; layer >= 1; --layer) {
        const qreal grow = layer * 1.2;
        QPainterPath ring;
        ring.addRoundedRect(panel.adjusted(-grow, -grow + 3, grow, grow + 3), cornerRadius + grow,
                            cornerRadius + grow);
        painter.setBrush(QColor(0, 0, 0, 22));
        painter.drawPath(ring);
    }

    QLinearGradient gradient(panel.topLeft(), panel.bottomRight());
    gradient.setColorAt(0.0, QColor::fromRgba(0xFF2A2114));
    gradient.setColorAt(0.55, QColor::fromRgba(0xFF15120D));
    gradient.setColorAt(1.0, QColor::fromRgba(0xFF070707));
    QPainterPath shape;
    shape.addRoundedRect(panel, cornerRadius, cornerRadius);
    painter.fillPath(shape, gradient);
    painter.setPen(QPen(QColor::fromRgba(Theme::faintGold), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

} // namespace velira
