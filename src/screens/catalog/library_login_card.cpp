/*
 * Builds one row from a badge, two stacked texts and an arrow button, and passes the button's
 * click on to the callback given at construction. The rest of the card has no click handling here.
 */
#include "library_login_card.h"

#include "ui/buttons.h"
#include "ui/icon_badge.h"
#include "ui/make_label.h"
#include "ui/screen_reader_roles.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace velira {

LibraryLoginCard::LibraryLoginCard(std::function<void()> onOpenLogin, QWidget *parent)
    : QFrame(parent)
{
    useScreenReaderRoles();
    setObjectName(QStringLiteral("libraryLoginCard"));
    setProperty("card", true);
    auto *badge = new IconBadge(QStringLiteral("lock_open_outline"),
                                QColor::fromRgba(Theme::accentGold),
                                QColor::fromRgba(Theme::darkPanel), 48, 24, this);

    QLabel *title
        = makeLabel(QStringLiteral("Sua biblioteca pessoal"), TextRole::Gold, LabelOption::Wrap, this);
    QLabel *text = makeLabel(QStringLiteral("Entre apenas para acessar obras adquiridas e sua assinatura."),
                             TextRole::MutedSmall, LabelOption::Wrap, this);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(title);
    texts->addWidget(text);

    // The arrow has no visible text, so "Entrar" is passed along with the icon to put its purpose
    // into words.
    m_login = makeIconButton(u"arrow_forward", QStringLiteral("Entrar"),
                             QColor::fromRgba(Theme::accentGold), this);
    m_login->setObjectName(QStringLiteral("libraryLoginButton"));
    // The callback moves into the connection, which lives as long as the button and the card; the
    // class keeps no copy. With an empty callback, a click does nothing.
    connect(m_login, &QToolButton::clicked, this, [onOpenLogin = std::move(onOpenLogin)] {
        if (onOpenLogin)
            onOpenLogin();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 10, 16);
    row->setSpacing(14);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // The texts take the spare width, which keeps the button at the far end.
    row->addLayout(texts, 1);
    row->addWidget(m_login, 0, Qt::AlignVCenter);
    setAccessibleName(QStringLiteral("Sua biblioteca pessoal"));
}

} // namespace velira
