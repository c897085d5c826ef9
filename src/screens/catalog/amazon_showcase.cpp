/*
 * Builds the offer panel as one row: a painted flame tile, two wrapping texts and a round button.
 * A click on the button passes address() to openExternal. The panel and its tile each fill their
 * own rounded shape in paintEvent, so their colours come from the code here.
 */
#include "amazon_showcase.h"

#include "screens/common/colour_roles.h"
#include "screens/common/open_external.h"
#include "service/settings.h"
#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/make_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace velira {

namespace {

// A rounded gold square holding a black flame.
class FlameTile : public QWidget
{
public:
    explicit FlameTile(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("amazonFlame"));
        setFixedSize(48, 48);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(roles::accentGold));
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        // The flame is requested at the widget's pixel ratio but placed in logical units: (48 -
        // 28) / 2 leaves 10 on each side of it.
        const QPixmap flame = iconPixmap(u"local_fire_department", QColor(Qt::black), 28,
                                         devicePixelRatioF());
        painter.drawPixmap((width() - 28) / 2, (height() - 28) / 2, flame);
    }
};

} // namespace

AmazonShowcase::AmazonShowcase(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("amazonShowcase"));

    QLabel *title = makeLabel(QStringLiteral("100 mais vendidos Amazon"), TextRole::BodyStrong,
                              LabelOption::Wrap, this);
    title->setObjectName(QStringLiteral("amazonTitle"));
    setTypeRole(title, TypeRole::Lead);
    QLabel *text = makeLabel(QStringLiteral("Capas, temas e ofertas em destaque."), TextRole::Caption,
                             LabelOption::Wrap, this);
    text->setObjectName(QStringLiteral("amazonText"));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(text);

    m_open = makeFilledRoundButton(u"arrow_forward", QStringLiteral("Abrir vitrine Amazon"), this);
    m_open->setObjectName(QStringLiteral("amazonOpenButton"));
    // A tool button takes focus by Tab alone by default; this lets a click focus it too.
    m_open->setFocusPolicy(Qt::StrongFocus);
    // The address is built anew on each click, so nothing here keeps a copy of serviceSite().
    connect(m_open, &QToolButton::clicked, this, [this] { openExternal(this, address()); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(new FlameTile(this), 0, Qt::AlignVCenter);
    // Only the texts stretch: they take the width left by the tile and the button, and wrap within
    // it.
    row->addLayout(texts, 1);
    row->addWidget(m_open, 0, Qt::AlignVCenter);
}

QString AmazonShowcase::address()
{
    return serviceSite() + QStringLiteral("/biblioteca-vitrine.html#amazon");
}

// QFrame's own painting is not called, so no frame is drawn; outside the 18-pixel corners the
// parent's background shows through.
void AmazonShowcase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(panelColour));
    painter.drawRoundedRect(QRectF(rect()), 18, 18);
}

} // namespace velira
