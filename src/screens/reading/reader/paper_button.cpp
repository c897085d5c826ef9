/*
 * Offers the papers in a menu under a tool button. setPaper brings the stored paper, the check
 * marks and the texts into line without a signal; a choice in the menu goes through it and then
 * emits paperChosen. The focus code gives the keyboard back after a menu opened by mouse.
 */
#include "paper_button.h"

#include "paper_button_accessible.h"

#include "screens/reading/view/reader_keys.h"
#include "ui/icons.h"
#include "ui/key_names.h"
#include "ui/theme.h"

#include <QActionGroup>
#include <QApplication>
#include <QFocusEvent>
#include <QKeySequence>
#include <QMenu>

namespace velira {

namespace {

// Both the order of the menu and the order next() steps through.
constexpr Paper order[] = { Paper::Original, Paper::Sepia, Paper::Night };

QString hint(Paper paper)
{
    switch (paper) {
    case Paper::Original:
        break;
    case Paper::Sepia:
        return QStringLiteral("Papel creme e tinta marrom, mais suave para os olhos");
    case Paper::Night:
        return QStringLiteral("Página escura com letras claras; as imagens mantêm as cores");
    }
    return QStringLiteral("A página como o livro foi feito");
}

} // namespace

PaperButton::PaperButton(QWidget *parent)
    : QToolButton(parent)
    , m_choices(new QActionGroup(this))
{
    installPaperButtonAccessible();
    setObjectName(QStringLiteral("readerPaperButton"));
    setProperty("variant", QStringLiteral("icon"));
    setIcon(velira::icon(u"paper_tone", QColor::fromRgba(Theme::accentGold)));
    setIconSize(QSize(22, 22));
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    // A click takes the keyboard only while the menu is open: it goes back
    // where it was (on the pages, whose Space would otherwise open the
    // menu again); Tab keeps it here.
    connect(qobject_cast<QApplication *>(QCoreApplication::instance()), &QApplication::focusChanged, this,
            [this](QWidget *old, QWidget *now) {
                // A popup is not remembered, as it will be gone when the focus is to go back; with
                // no old widget the earlier one is kept.
                if (now == this && old && old->window()->windowType() != Qt::Popup)
                    m_keyboardBefore = old;
            });
    auto *menu = new QMenu(this);
    m_menu = menu;
    menu->setObjectName(QStringLiteral("readerPaperMenu"));
    menu->setAccessibleName(QStringLiteral("Papel da página"));
    menu->setToolTipsVisible(true);
    m_choices->setExclusive(true);
    for (const Paper paper : order) {
        QAction *action = menu->addAction(label(paper));
        action->setObjectName(QStringLiteral("readerPaper") + QString::number(int(paper)));
        action->setCheckable(true);
        action->setToolTip(hint(paper));
        // setPaper finds the action to check by this number.
        action->setData(int(paper));
        m_choices->addAction(action);
        // triggered, unlike toggled, is not emitted by setChecked, so setPaper does not come back
        // here.
        connect(action, &QAction::triggered, this, [this, paper] {
            setPaper(paper);
            Q_EMIT paperChosen(paper);
        });
    }
    connect(this, &QToolButton::clicked, this, [this] {
        m_menu->popup(mapToGlobal(QPoint(0, height())));
        // Arrow keys then start from the paper in use.
        m_menu->setActiveAction(m_choices->checkedAction());
    });
    // Comes after the menu is filled, as it checks one of its actions and writes the first name
    // and tooltip.
    setPaper(Paper::Original);
}

void PaperButton::focusInEvent(QFocusEvent *event)
{
    // A click brings MouseFocusReason and sets the flag below; closing the menu brings
    // PopupFocusReason, which reads it. After Tab the flag is false, so the button keeps the
    // focus.
    if (event->reason() == Qt::PopupFocusReason) {
        // The menu a click opened has closed.
        if (m_focusByMouse && m_keyboardBefore) {
            // Cleared first, so one click gives the keyboard back once.
            m_focusByMouse = false;
            m_keyboardBefore->setFocus(Qt::OtherFocusReason);
            // The focus has already moved on, so the base class is not told of its arrival.
            return;
        }
    } else {
        m_focusByMouse = event->reason() == Qt::MouseFocusReason;
    }
    QToolButton::focusInEvent(event);
}

QString PaperButton::label(Paper paper)
{
    switch (paper) {
    case Paper::Original:
        break;
    case Paper::Sepia:
        return QStringLiteral("Sépia");
    case Paper::Night:
        return QStringLiteral("Noite");
    }
    return QStringLiteral("Original");
}

Paper PaperButton::next(Paper paper)
{
    const auto at = std::find(std::begin(order), std::end(order), paper);
    // Wraps round: Original, Sepia, Night, then Original again. `paper` must be in `order`, as the
    // step is taken from where it is found.
    return at + 1 == std::end(order) ? order[0] : *(at + 1);
}

QKeySequence PaperButton::shortcut()
{
    // With no key bound, value(0) gives an empty sequence.
    return keysOf(ReaderAction::NextPaper).value(0);
}

void PaperButton::setPaper(Paper paper)
{
    m_paper = paper;
    for (QAction *action : m_choices->actions())
        action->setChecked(action->data().toInt() == int(paper));
    const QString name = QStringLiteral("Papel da página: %1").arg(label(paper));
    setAccessibleName(name);
    setToolTip(QStringLiteral("%1 (%2 troca entre Original, Sépia e Noite)")
                   .arg(name, keyName(shortcut())));
}

} // namespace velira
