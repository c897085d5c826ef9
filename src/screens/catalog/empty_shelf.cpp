/*
 * Lays out an icon badge beside a wrapping message; the same string feeds the visible label and
 * the frame's accessible name, so the two cannot drift apart.
 */
#include "empty_shelf.h"

#include "ui/icon_badge.h"
#include "ui/make_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace velira {

QString EmptyShelf::message()
{
    return QStringLiteral("Suas obras aparecerão aqui após a liberação do acesso.");
}

EmptyShelf::EmptyShelf(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("emptyShelf"));
    setProperty("card", true);
    auto *badge = new IconBadge(QStringLiteral("auto_stories_outline"),
                                QColor::fromRgba(Theme::accentGold),
                                QColor::fromRgba(Theme::darkPanel), 48, 24, this);
    QLabel *text = makeLabel(message(), TextRole::Muted, LabelOption::Wrap, this);
    text->setObjectName(QStringLiteral("emptyShelfText"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // Stretch 1 against the badge's 0 hands the text the spare width, so the sentence wraps while
    // the badge stays put.
    row->addWidget(text, 1);
    setAccessibleName(message());
}

} // namespace velira
