#include "buttons.h"

#include "icons.h"
#include "theme.h"

namespace velira {

namespace {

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

void setButtonIcon(QPushButton *button, ButtonVariant variant, QStringView iconName)
{
    setStyleProperty(button, "variant", QString::fromLatin1(variantName(variant)));
    button->setIconSize(QSize(buttonIconSize + (button->text().isEmpty() ? 0 : buttonIconGap),
                              buttonIconSize));
    button->setIcon(iconName.isEmpty()
                        ? QIcon()
                        : icon(iconName, buttonForeground(variant), Qt::AlignLeft | Qt::AlignVCenter));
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

QToolButton *makeFilledRoundButton(QStringView iconName, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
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
