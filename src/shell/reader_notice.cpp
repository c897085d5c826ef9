/*
 * Shows one text on a painted strip and decides, in textFor(), which configurations deserve one.
 * The widget does not hide itself: PremiumShell::applyConfig() passes the result of textFor() to
 * setText() and hides the strip when it is empty.
 */
#include "reader_notice.h"

#include "ui/icons.h"
#include "ui/make_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace velira {

namespace {

constexpr QRgb amber = 0xFF3A2C10;
constexpr QRgb cream = 0xFFF6E7C1;

} // namespace

ReaderNotice::ReaderNotice(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("readerNotice"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *megaphone = new QLabel(this);
    megaphone->setObjectName(QStringLiteral("noticeIcon"));
    megaphone->setPixmap(iconPixmap(u"campaign", QColor::fromRgba(Theme::accentGold), 22,
                                    devicePixelRatioF()));
    megaphone->setFixedSize(22, 22);

    m_text = makeLabel(QString(), TextRole::BodyStrong, LabelOption::Wrap, this);
    m_text->setObjectName(QStringLiteral("noticeText"));
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(cream));
    m_text->setPalette(palette);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 10, 18, 10);
    row->setSpacing(12);
    // Keeps the megaphone beside the first line when the text wraps to several.
    row->addWidget(megaphone, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    // Goes through setText() so that the label and the accessible name start out equal; it needs
    // `m_text` to exist.
    setText(text);
}

void ReaderNotice::setText(const QString &text)
{
    m_text->setText(text);
    setAccessibleName(text);
}

QString ReaderNotice::text() const
{
    return m_text->text();
}

QString ReaderNotice::textFor(const ReaderAppConfig &config)
{
    const QString text = config.notice.trimmed();
    // Lower-casing makes the match ignore case: "AVISO TESTE 2" gives an empty text even with the
    // notice enabled.
    if (!config.noticeEnabled || text.isEmpty()
        || text.toLower().contains(QLatin1String("aviso teste")))
        return {};
    return text;
}

void ReaderNotice::paintEvent(QPaintEvent *)
{
    // The child labels are painted after their parent, so they appear on top of this fill.
    QPainter(this).fillRect(rect(), QColor::fromRgba(amber));
}

} // namespace velira
