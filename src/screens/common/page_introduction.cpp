/*
 * Arranges an icon badge beside a wrapped title and text, and marks the frame with properties for
 * styling.
 */
#include "page_introduction.h"

#include "colour_roles.h"
#include "ui/icon_badge.h"
#include "ui/make_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velira {

PageIntroduction::PageIntroduction(const QString &title, const QString &text,
                                   const QString &iconName, QWidget *parent)
    : QFrame(parent)
{
    // Dynamic properties that a Qt style sheet can match on. Set them before the frame is first
    // shown: changing one later does not restyle the widget by itself.
    setProperty("card", true);
    setProperty("tone", QStringLiteral("panel"));

    auto *badge = new IconBadge(iconName, QColor(roles::accentGold), QColor(Theme::black), 52, 26,
                                this);
    badge->setObjectName(QStringLiteral("introductionIcon"));

    m_title = makeLabel(title, TextRole::Title, LabelOption::Wrap, this);
    m_title->setObjectName(QStringLiteral("introductionTitle"));

    m_text = makeLabel(text, TextRole::Muted, LabelOption::Wrap, this);
    m_text->setObjectName(QStringLiteral("introductionText"));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_text);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(16);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the texts all the width the badge leaves, so they wrap as late as
    // possible.
    row->addLayout(texts, 1);
}

} // namespace velira
