/*
 * Builds the theme's push and tool buttons and puts a spinner over them while they are busy. The
 * look is carried by the dynamic property "variant", which setButtonBusy reads back to pick the
 * spinner's colour. The busy state lives on the button itself: a named child spinner marks it, and
 * a second property keeps the idle icon until the spinner is removed.
 */
#include "buttons.h"

#include "icons.h"
#include "spinner.h"
#include "theme.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace velira {

namespace {

// setButtonBusy compares the stored property with "filled", so that spelling must change in both
// places. The last return covers a value outside the enum.
const char *variantName(ButtonVariant variant)
{
    switch (variant) {
    case ButtonVariant::Filled:
        return "filled";
    case ButtonVariant::Outlined:
        return "outlined";
    case ButtonVariant::OutlinedLight:
        return "outlined-light";
    case ButtonVariant::Text:
        return "text";
    case ButtonVariant::Danger:
        return "danger";
    }
    return "filled";
}

constexpr int buttonIconSize = 18;
// The style puts only 4 pixels between icon and text; a wider icon box with
// the glyph at its left opens the gap.
constexpr int buttonIconGap = 5;

const char busyIconProperty[] = "veliraIdleIcon";
// A direct child spinner with this name is the busy flag itself; isButtonBusy looks at nothing
// else.
const QString busySpinnerName = QStringLiteral("buttonBusySpinner");

// Keeps a spinner on the spot where its button draws the icon.
class ButtonSpinner final : public Spinner
{
public:
    // Asks for at least 12 pixels: an icon 18 high gives 18, one 10 high gives 12.
    ButtonSpinner(QAbstractButton *button, const QColor &colour)
        : Spinner(qMax(12, button->iconSize().height()), button)
        , m_button(button)
    {
        setObjectName(busySpinnerName);
        setColor(colour);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The spinner is in no layout, so it follows the button by watching its events.
        button->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_button
            && (event->type() == QEvent::Resize || event->type() == QEvent::Show
                || event->type() == QEvent::FontChange || event->type() == QEvent::Polish))
            place();
        return Spinner::eventFilter(watched, event);
    }

private:
    void place()
    {
        const int side = diameter();
        QRect box;
        if (auto *push = qobject_cast<QPushButton *>(m_button)) {
            // The style centres icon and text together, 4 pixels apart.
            QStyleOptionButton option;
            option.initFrom(push);
            const QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents,
                                                                 &option, push);
            // With contents 120 wide at x = 10, an icon box of 23 and text taking 64, left is 10 +
            // 33 / 2 = 26 in whole pixels.
            const int iconWidth = push->iconSize().width();
            const int textWidth = push->text().isEmpty()
                                      ? 0
                                      : 4 + push->fontMetrics().horizontalAdvance(push->text());
            const int left = contents.x() + (contents.width() - iconWidth - textWidth) / 2;
            box = QRect(left, contents.y() + (contents.height() - side) / 2, side, side);
        } else {
            // Any other button is treated as showing its icon alone, so the spinner goes in the
            // middle.
            box = QRect((m_button->width() - side) / 2, (m_button->height() - side) / 2, side, side);
        }
        setGeometry(box);
    }

    QAbstractButton *m_button;
};

} // namespace

QColor buttonForeground(ButtonVariant variant)
{
    switch (variant) {
    case ButtonVariant::Filled:
        return QColor(Theme::black);
    case ButtonVariant::OutlinedLight:
        return QColor(Qt::white);
    case ButtonVariant::Danger:
        return QColor(Theme::dangerRed);
    case ButtonVariant::Outlined:
    case ButtonVariant::Text:
        break;
    }
    return QColor(Theme::accentGold);
}

QPushButton *makeButton(ButtonVariant variant, const QString &text, QStringView iconName,
                        QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    setButtonIcon(button, variant, iconName);
    return button;
}

// The icon box depends on the text the button has now: 23 by 18 with text, 18 by 18 without. Set
// the text first, as makeButton does.
void setButtonIcon(QPushButton *button, ButtonVariant variant, QStringView iconName)
{
    setStyleProperty(button, "variant", QString::fromLatin1(variantName(variant)));
    button->setIconSize(QSize(buttonIconSize + (button->text().isEmpty() ? 0 : buttonIconGap),
                              buttonIconSize));
    button->setIcon(iconName.isEmpty()
                        ? QIcon()
                        : icon(iconName, buttonForeground(variant), Qt::AlignLeft | Qt::AlignVCenter));
}

void setButtonBusy(QAbstractButton *button, bool busy)
{
    // A second busy call would otherwise save the blank icon as the idle one and add another
    // spinner.
    if (busy == isButtonBusy(button))
        return;
    if (busy) {
        const QIcon idle = button->icon();
        button->setProperty(busyIconProperty, QVariant::fromValue(idle));
        // A blank icon of the same size keeps the text where it was.
        QPixmap blank(button->iconSize());
        blank.fill(Qt::transparent);
        button->setIcon(QIcon(blank));
        const QString variant = button->property("variant").toString();
        const QColor colour = variant == QLatin1String("filled")
                                      || variant == QLatin1String("filled-round")
                                  ? QColor(Theme::black)
                                  : QColor(Theme::accentGold);
        auto *spinner = new ButtonSpinner(button, colour);
        // A child added to a parent that is already visible stays hidden until it is shown.
        spinner->show();
    } else {
        // Deleted at once rather than later, so isButtonBusy is false as soon as this returns.
        delete button->findChild<Spinner *>(busySpinnerName, Qt::FindDirectChildrenOnly);
        button->setIcon(button->property(busyIconProperty).value<QIcon>());
        // An invalid QVariant removes the dynamic property.
        button->setProperty(busyIconProperty, QVariant());
    }
}

bool isButtonBusy(const QAbstractButton *button)
{
    return button->findChild<Spinner *>(busySpinnerName, Qt::FindDirectChildrenOnly) != nullptr;
}

QToolButton *makeIconButton(QStringView iconName, const QString &tooltip, const QColor &colour,
                            QWidget *parent, int iconSize)
{
    auto *button = new QToolButton(parent);
    button->setProperty("variant", QStringLiteral("icon"));
    button->setIcon(icon(iconName, colour));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    return button;
}

// Can follow makeIconButton: the icon set there is replaced by one made from both colours.
void makeToggle(QToolButton *button, QStringView iconName, const QColor &colour)
{
    button->setCheckable(true);
    button->setIcon(toggleIcon(iconName, colour, QColor(Theme::black)));
}

QToolButton *makeFilledRoundButton(QStringView iconName, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // No ButtonVariant has this name; setButtonBusy knows it by its text and gives it a black
    // spinner.
    button->setProperty("variant", QStringLiteral("filled-round"));
    button->setIcon(icon(iconName, QColor(Theme::black)));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(44, 44);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace velira
