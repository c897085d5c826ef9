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

// Type set on a widget's own font, where no style sheet role reaches: text
// a widget paints itself, buttons that fit their label, the splash (shown
// before the theme is applied), and labels a size apart from their role.
enum class TypeRole {
    Body, // 15 px: the application's font
    Wordmark, // 40 px bold, widely spaced: the splash's name
    Motto, // 16 px regular: the splash's motto
    CardTitle, // 19 px bold: a book card's title
    Lead, // 17 px bold: a card's heading or price, the reader's title
    CardButton, // 15 px: a book card's purchase buttons at their largest
    CardButtonNarrow, // 13 px: the same on a narrow card
    Small, // 13 px: a card's category, the home's closing note
    ShelfTitle, // 13 px bold: a title under a cover on a shelf
    Overline, // 12 px bold, spaced: the caption above the home's headline
    Hint, // 12 px: the reader's hint strip and subtitle
    Fine, // 11 px: the assistant's disclosure
    Pill, // 10 px bold, spaced: the status pill on a cover
};

// The pixel size of `role`.
int typeSize(TypeRole role);
// `font` at the size of `role`, with its weight and letter spacing where the
// role sets them.
QFont typeFont(QFont font, TypeRole role);
// Gives `widget` its own font in `role`.
void setTypeRole(QWidget *widget, TypeRole role);

} // namespace velira
