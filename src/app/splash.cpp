#include "splash.h"

#include "service/worker_thread.h"
#include "ui/brand.h"
#include "ui/spinner.h"
#include "ui/theme.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace velira {

namespace {

constexpr int nameGap = 18;
constexpr int mottoGap = 6;

QFont nameFont()
{
    return typeFont(Theme().font(), TypeRole::Wordmark);
}

QFont mottoFont()
{
    return typeFont(Theme().font(), TypeRole::Motto);
}

// A line of serif type stands about this many times its pixel size: the
// room kept for the texts before they are measured, so the disc barely
// moves when they come.
constexpr qreal lineHeightPerPixel = 1.17;

int estimatedLineHeight(const QFont &font)
{
    return int(std::lround(font.pixelSize() * lineHeightPerPixel));
}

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
    : Splash(nullptr, parent)
{
}

Splash::Splash(WorkerThread &worker, QWidget *parent)
    : Splash(&worker, parent)
{
}

Splash::Splash(WorkerThread *worker, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splash"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("VELIRA — O livro na palma da sua mão"));

    // Each label gets the theme's type itself: the splash shows before the
    // theme is applied.
    const QFont wide = nameFont();
    m_name = line(QStringLiteral("VELIRA"), QStringLiteral("splashName"), wide, Theme::accentGold, this);
    const int letterSpacing = qRound(wide.letterSpacing());
    m_name->setContentsMargins(letterSpacing, 0, 0, 0); // balances the space after the last letter
    const QFont motto = mottoFont();
    m_motto = line(QStringLiteral("O livro na palma da sua mão"), QStringLiteral("splashMotto"), motto,
                   Theme::dimmedWhite, this);

    auto *spinner = new Spinner(26, this);
    auto *brand = worker ? new Brand(brandDiameter, *worker, this) : new Brand(brandDiameter, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(brand, 0, Qt::AlignHCenter);
    column->addSpacing(nameGap);
    column->addWidget(m_name, 0, Qt::AlignHCenter);
    column->addSpacing(mottoGap);
    column->addWidget(m_motto, 0, Qt::AlignHCenter);
    if (worker) {
        // Hidden, the labels ask for no font; their room is kept meanwhile.
        m_name->hide();
        m_motto->hide();
        m_textRoom = new QSpacerItem(0, estimatedLineHeight(wide) + estimatedLineHeight(motto),
                                     QSizePolicy::Minimum, QSizePolicy::Fixed);
        column->addItem(m_textRoom);
    }
    column->addSpacing(30);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void Splash::prepare(WorkerThread &worker)
{
    worker.start([] {
        // The font database is shared by every thread; the first use fills it.
        (void)QFontMetrics(nameFont()).height();
        (void)QFontMetrics(mottoFont()).height();
    });
}

void Splash::showTexts()
{
    if (!m_textRoom)
        return;
    layout()->removeItem(m_textRoom);
    delete m_textRoom;
    m_textRoom = nullptr;
    m_name->show();
    m_motto->show();
}

void Splash::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(event->rect(), QColor(Theme::black));
    if (m_textRoom && !m_textsAsked) {
        m_textsAsked = true;
        QTimer::singleShot(0, this, &Splash::showTexts);
    }
}

} // namespace velira
