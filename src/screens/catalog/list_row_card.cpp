/*
 * Fills a tappable card with a badge, a title over a subtitle, and a trailing icon. The children
 * are display only: each is handed to passPresses, and the click comes from the card itself, which
 * is what callers connect to.
 */
#include "list_row_card.h"

#include "ui/icon_badge.h"
#include "ui/icons.h"
#include "ui/make_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velira {

ListRowCard::ListRowCard(const QString &iconName, const QString &title, const QString &subtitle,
                         const QString &trailingIcon, CardTone tone, IconBackdrop backdrop,
                         QWidget *parent)
    : TappableCard(tone, parent)
    , m_trailing(trailingIcon)
{
    // Without a backdrop the disc is transparent, but the badge is still 44 px wide, so titles
    // line up between the two styles.
    const QColor disc = backdrop == IconBackdrop::BlackCircle ? QColor::fromRgba(Theme::black)
                                                              : QColor(Qt::transparent);
    auto *badge = new IconBadge(iconName, QColor::fromRgba(Theme::accentGold), disc, 44, 22, this);
    badge->setObjectName(QStringLiteral("rowIcon"));
    m_badge = badge;

    m_title = makeLabel(title, TextRole::Gold, LabelOption::Wrap, this);
    m_title->setObjectName(QStringLiteral("rowTitle"));
    m_subtitle = makeLabel(subtitle, TextRole::MutedSmall, LabelOption::Wrap, this);
    m_subtitle->setObjectName(QStringLiteral("rowSubtitle"));

    auto *trailing = new QLabel(this);
    // The label holds just the drawn pixmap; the icon's name is kept in m_trailing for
    // trailingIcon().
    trailing->setPixmap(iconPixmap(trailingIcon, QColor::fromRgba(Theme::mutedText), 20,
                                   devicePixelRatioF()));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(trailing, 0, Qt::AlignVCenter);
    // The casts give the list one element type. A child added to the row later belongs here as
    // well.
    for (QWidget *child : {static_cast<QWidget *>(badge), static_cast<QWidget *>(m_title),
                           static_cast<QWidget *>(m_subtitle), static_cast<QWidget *>(trailing)})
        passPresses(child);

    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setToolTip(subtitle);
}

} // namespace velira
