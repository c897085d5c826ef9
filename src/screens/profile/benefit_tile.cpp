/*
 * Builds a static tile in its constructor: an icon badge at the start and, over the rest of the
 * width, a title above a text, both wrapping.
 */
#include "benefit_tile.h"

#include "ui/icon_badge.h"
#include "ui/make_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velira {

BenefitTile::BenefitTile(const QString &iconName, const QString &title, const QString &text,
                         QWidget *parent)
    : QFrame(parent)
    , m_icon(iconName)
{
    setObjectName(QStringLiteral("benefitTile"));
    setProperty("card", true);
    auto *badge = new IconBadge(iconName, QColor::fromRgba(Theme::accentGold),
                                QColor::fromRgba(Theme::darkPanel), 48, 24, this);

    m_title = makeLabel(title, TextRole::Gold, LabelOption::Wrap, this);
    m_text = makeLabel(text, TextRole::Muted, LabelOption::Wrap, this);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(m_title);
    texts->addWidget(m_text);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // Stretch 1 gives the labels the width the badge leaves. Adding the column here also hands its
    // ownership to the row, since it was made without a parent.
    row->addLayout(texts, 1);
    setAccessibleName(title);
}

} // namespace velira
