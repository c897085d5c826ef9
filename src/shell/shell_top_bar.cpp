/*
 * Lays out the bar as one row: the mark, two lines of text and two icon buttons. The bar acts on
 * nothing itself; clicks leave as assistantRequested and refreshRequested, and the owner decides
 * what follows.
 */
#include "shell_top_bar.h"

#include "ui/brand.h"
#include "ui/buttons.h"
#include "ui/make_label.h"
#include "ui/screen_reader_roles.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace velira {

ShellTopBar::ShellTopBar(QWidget *parent)
    : QFrame(parent)
{
    useScreenReaderRoles();
    setObjectName(QStringLiteral("topBar"));
    setProperty("titleBar", true);

    QLabel *title = makeLabel(QStringLiteral("VELIRA"), TextRole::BarTitle, {}, this);
    title->setObjectName(QStringLiteral("shellTitle"));
    QLabel *subtitle = makeLabel(QStringLiteral("O livro na palma da sua mão"), TextRole::Caption, {}, this);
    subtitle->setObjectName(QStringLiteral("shellSubtitle"));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    // Equal stretches above and below keep the two lines together and vertically centred when the
    // bar is taller than the text.
    texts->addStretch(1);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    texts->addStretch(1);

    const QColor gold = QColor::fromRgba(Theme::accentGold);
    m_assistant = makeIconButton(u"auto_awesome", QStringLiteral("Assistente VELIRA"), gold, this);
    m_assistant->setObjectName(QStringLiteral("assistantButton"));
    m_refresh = makeIconButton(u"refresh", QStringLiteral("Atualizar (F5)"), gold, this);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    // Set apart from the button's label so that the spoken name leaves out the key hint "(F5)".
    m_refresh->setAccessibleName(QStringLiteral("Atualizar"));
    connect(m_assistant, &QToolButton::clicked, this, &ShellTopBar::assistantRequested);
    connect(m_refresh, &QToolButton::clicked, this, &ShellTopBar::refreshRequested);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 12, 6);
    row->setSpacing(8);
    row->addWidget(new Brand(44, this), 0, Qt::AlignVCenter);
    // The only item with a stretch factor: the texts take the spare width, which pushes the
    // buttons to the right edge.
    row->addLayout(texts, 1);
    row->addWidget(m_assistant, 0, Qt::AlignVCenter);
    row->addWidget(m_refresh, 0, Qt::AlignVCenter);
}

} // namespace velira
