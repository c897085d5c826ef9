#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QStringView>
#include <QToolButton>

namespace velira {

enum class ButtonVariant {
    Filled,        // gold, black text and icon
    Outlined,      // gold outline and text
    OutlinedLight, // white text, dimmed white outline (on dark pictures and gradients)
    Text,          // gold text only
    Danger,        // red outline and text, for destructive actions
};

// A push button in the theme's look. `iconName` is a bundled icon (icons.h),
// tinted to match the variant; empty for no icon.
QPushButton *makeButton(ButtonVariant variant, const QString &text, QStringView iconName = {},
                        QWidget *parent = nullptr);

// Re-tints and restyles an existing button, e.g. when its icon changes.
void setButtonIcon(QPushButton *button, ButtonVariant variant, QStringView iconName);

// The icon and text colour of a variant.
QColor buttonForeground(ButtonVariant variant);

// While `busy`, shows a small spinner where the button's icon is (the icon is
// kept and comes back afterwards). Text and enabled state are the caller's.
void setButtonBusy(QAbstractButton *button, bool busy);
bool isButtonBusy(const QAbstractButton *button);

// A flat round icon button. `tooltip` doubles as its accessible name.
QToolButton *makeIconButton(QStringView iconName, const QString &tooltip,
                            const QColor &colour, QWidget *parent = nullptr, int iconSize = 24);

// Makes a flat round icon button a switch that stays pressed while on:
// filled gold then, with its icon black.
void makeToggle(QToolButton *button, QStringView iconName, const QColor &colour);

// A gold filled round icon button with a black icon.
QToolButton *makeFilledRoundButton(QStringView iconName, const QString &tooltip,
                                   QWidget *parent = nullptr);

} // namespace velira
