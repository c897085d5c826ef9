#include "navigation_bar.h"

#include "icons.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace velira {

NavigationBar::NavigationBar(QList<NavigationDestination> destinations, QWidget *parent)
    : QFrame(parent)
    , m_destinations(std::move(destinations))
{
    setProperty("navigationBar", true);
    setAccessibleName(QStringLiteral("Navegação"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 6);
    row->setSpacing(2);
    for (int i = 0; i < count(); ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("destination%1").arg(i));
        button->setProperty("destination", true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setText(m_destinations[i].label);
        button->setAccessibleName(m_destinations[i].label);
        button->setIconSize(QSize(24, 24));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, i] {
            setCurrentIndex(i);
            emit destinationChosen(i);
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    restyle();
}

void NavigationBar::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    restyle();
}

QToolButton *NavigationBar::button(int index) const
{
    return m_buttons.value(index);
}

void NavigationBar::restyle()
{
    for (int i = 0; i < count(); ++i) {
        const bool selected = i == m_current;
        const auto &destination = m_destinations[i];
        QToolButton *button = m_buttons[i];
        button->setIcon(selected ? icon(destination.selectedIcon, QColor(Theme::accentGold))
                                 : icon(destination.icon, QColor(Theme::mutedText)));
        setStyleProperty(button, "selected", selected);
        button->setAccessibleDescription(selected ? QStringLiteral("selecionado") : QString());
    }
}

} // namespace velira
