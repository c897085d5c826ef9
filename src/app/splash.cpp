#include "splash.h"

#include "ui/brand.h"
#include "ui/spinner.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace velira {

namespace {

QLabel *line(const QString &text, const QString &name, const QFont &font, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

Splash::Splash(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splash"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("VELIRA — O livro na palma da sua mão"));

    // The texts first, measured at once: their fonts load while the mark,
    // asked for with Brand::prepare, may still be decoding elsewhere. Each
    // label gets the theme's type itself: the splash shows before the theme
    // is applied.
    const QFont serif = Theme().font();
    const QFont wide = typeFont(serif, TypeRole::Wordmark);
    auto *name = line(QStringLiteral("VELIRA"), QStringLiteral("splashName"), wide, Theme::accentGold, this);
    const int letterSpacing = qRound(wide.letterSpacing());
    name->setContentsMargins(letterSpacing, 0, 0, 0);   // balances the space after the last letter

    auto *motto = line(QStringLiteral("O livro na palma da sua mão"), QStringLiteral("splashMotto"),
                       typeFont(serif, TypeRole::Motto), Theme::dimmedWhite, this);

    name->adjustSize();
    motto->adjustSize();

    auto *spinner = new Spinner(26, this);
    auto *brand = new Brand(brandDiameter, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(brand, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(motto, 0, Qt::AlignHCenter);
    column->addSpacing(30);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void Splash::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(event->rect(), QColor(Theme::black));
}

} // namespace velira
