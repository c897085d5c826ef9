/*
 * Lays out an icon, a title and a text as one centred column that is fixed once the constructor
 * ends.
 */
#include "construction_page.h"

#include "icons.h"
#include "theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velira {

ConstructionPage::ConstructionPage(const QString &title, const QString &text, QWidget *parent)
    : QWidget(parent)
{
    auto *icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"build", QColor::fromRgba(Theme::mutedText), 48, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("constructionTitle"));
    heading->setProperty("textRole", QStringLiteral("title"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);

    auto *line = new QLabel(text, this);
    line->setObjectName(QStringLiteral("constructionText"));
    line->setProperty("textRole", QStringLiteral("muted"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    // This stretch and its twin below the text share the spare height equally, which keeps the
    // column in the middle.
    column->addStretch(1);
    column->addWidget(icon);
    column->addWidget(heading);
    column->addWidget(line);
    column->addStretch(1);
    // PremiumShell::nameAfterPage() reads the accessible name of the page on screen and falls back
    // to the destination's label when it is empty.
    setAccessibleName(title);
}

} // namespace velira
