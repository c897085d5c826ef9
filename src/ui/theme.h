#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace velira {

// What a label's text is, for the style sheet's colour, size and weight.
// Body is the application's plain type, with no look of its own.
enum class TextRole {
    Body,
    BarTitle,
    Title,
    Headline,
    Wordmark,
    Subtitle,
    Muted,
    MutedSmall,
    Caption,
    Gold,
    GoldSmall,
    LightGold,
    Error,
    BodyStrong,
};

// The application's one look: dark, a single gold accent, serif type.
// Colours live here as named roles; widgets pick a look by setting dynamic
// properties that the style sheet matches, never by styling themselves.
//
// Properties the style sheet knows:
//   QPushButton  variant = filled | outlined | outlined-light | text | danger
//                compact = true (smaller padding and type)
//                tone = muted (with variant text: quiet secondary actions)
//   QToolButton  variant = icon | filled-round ; the navigation bar's
//                destinations use selected = true|false
//   QFrame       card = true [tone = panel], titleBar = true
//   QPushButton  chip = true
//   QLabel       textRole = barTitle | title | headline | wordmark | subtitle | muted |
//                mutedSmall | caption | gold | goldSmall | lightGold | error | bodyStrong
//                (set with setTextRole)
//   QWidget      surface = page | black  (needs WA_StyledBackground)
class Theme
{
public:
    // Colour roles, 0xAARRGGBB.
    static constexpr QRgb accentGold = 0xFFE5B95F;
    static constexpr QRgb lightGold = 0xFFE2C06E;
    static constexpr QRgb mutedText = 0xFFB6B0A4;
    static constexpr QRgb darkPanel = 0xFF181818;
    static constexpr QRgb pageBackground = 0xFF050505;
    static constexpr QRgb surface = 0xFF111111;
    static constexpr QRgb errorRed = 0xFFB3261E;
    static constexpr QRgb dangerRed = 0xFF9B2821;     // destructive actions
    static constexpr QRgb black = 0xFF000000;
    static constexpr QRgb lightText = 0xFFF4F1EA;
    static constexpr QRgb dimmedWhite = 0xB3FFFFFF;   // white at 70 %
    static constexpr QRgb faintGold = 0x40E5B95F;     // card and field outlines
    static constexpr QRgb field = 0xFF1A1A1A;

    Theme();

    QPalette palette() const;
    // The serif body font; its family is the generic "serif", resolved by
    // the platform to its serif face.
    QFont font() const;
    QString styleSheet() const;

    // Applies palette, font and style sheet to the whole application.
    void apply(QApplication &app) const;

private:
    QFont m_font;
};

// Sets a dynamic style property and re-applies the style sheet to `widget`
// so that a change after the widget was shown takes effect.
void setStyleProperty(QWidget *widget, const char *name, const QVariant &value);

// Gives a widget not yet shown the style sheet's look for `role`.
void setTextRole(QWidget *widget, TextRole role);

} // namespace velira
