/*
 * Builds a row of tool buttons from a list of destinations and keeps one of them marked as
 * current. Clicks and shortcuts both go through choose(), which updates the selection and then
 * emits the signal, while setCurrentIndex() changes the selection silently. Buttons and
 * destinations share the same index, and restyle() relies on that to bring icons, style and
 * accessible description in line with the current index.
 */
#include "navigation_bar.h"

#include "icons.h"
#include "screen_reader_roles.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolButton>

namespace velira {

NavigationBar::NavigationBar(QList<NavigationDestination> destinations, QWidget *parent)
    : QFrame(parent)
    , m_destinations(std::move(destinations))
{
    useScreenReaderRoles();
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
        button->installEventFilter(this);
        // The index is captured by value, so the connection keeps its own number after the loop
        // has moved on.
        connect(button, &QToolButton::clicked, this, [this, i] { choose(i); });
        if (const QKeySequence &keys = m_destinations[i].shortcut; !keys.isEmpty()) {
            button->setToolTip(QStringLiteral("%1 (%2)").arg(m_destinations[i].label,
                                                              keys.toString(QKeySequence::NativeText)));
            // Lives on the bar: hidden with it (pushed pages, maintenance).
            auto *shortcut = new QShortcut(keys, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, i] { choose(i); });
        }
        row->addWidget(button);
        m_buttons.append(button);
    }
    // Must follow the loop, because restyle() reads a button for every destination. The current
    // index starts at 0, so the first destination begins selected.
    restyle();
}

void NavigationBar::setCurrentIndex(int index)
{
    // An index out of range leaves the selection as it was, and choosing the current one again
    // skips the restyling.
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    restyle();
}

void NavigationBar::choose(int index)
{
    // The selection changes before the signal, so a slot that reads currentIndex() already sees
    // the new destination.
    setCurrentIndex(index);
    Q_EMIT destinationChosen(index);
}

bool NavigationBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // A watched object that is not one of the buttons gives -1 here, and its key press passes
        // on untouched.
        const int at = m_buttons.indexOf(qobject_cast<QToolButton *>(watched));
        const auto *key = static_cast<QKeyEvent *>(event);
        const int step = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down ? 1
                       : key->key() == Qt::Key_Left || key->key() == Qt::Key_Up  ? -1
                                                                                   : 0;
        if (at >= 0 && step != 0 && key->modifiers() == Qt::NoModifier) {
            // Adding count() keeps the sum from going negative, so focus wraps at both ends: with
            // 4 buttons, Left on the first gives (0 - 1 + 4) % 4 = 3. Focus moves without choosing
            // the destination.
            m_buttons[(at + step + count()) % count()]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

QToolButton *NavigationBar::button(int index) const
{
    // value() gives nullptr for an index out of range, where operator[] would assert or read past
    // the list.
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
