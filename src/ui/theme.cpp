/*
 * Holds the application's look and puts it on. apply() sets the Fusion style, then the palette,
 * the font and the sheet that styleSheet() fills in from a table of colours. Widgets pick their
 * rules through dynamic properties such as variant, card or textRole, whose names and values must
 * match the sheet's selectors letter for letter; setStyleProperty() and setTextRole() write them.
 * Type roles take another path: typeFont() changes a QFont from the table in typeLook(), without
 * the sheet.
 */
#include "theme.h"

#include "keyboard_activation.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <optional>
#include <utility>

namespace velira {

namespace {

// #AARRGGBB, the form Qt style sheets read with alpha.
QString css(QRgb colour)
{
    // Eight digits with leading zeros keep the alpha byte in place: 0x1FE5B95F becomes #1fe5b95f,
    // and an alpha under 0x10 still takes two digits.
    return QStringLiteral("#%1").arg(colour, 8, 16, QLatin1Char('0'));
}

// The first byte is alpha: colours beginning with FF cover what is below them, the others let it
// show through.
constexpr QRgb goldHover = 0xFFEDC877;
constexpr QRgb goldPressed = 0xFFCDA24C;
constexpr QRgb goldDisabled = 0x59E5B95F;
// The washes tint what is behind a control on hover, and more strongly on press or focus: alpha
// 0x1F is about 12% opaque, 0x33 is 20%.
constexpr QRgb goldWash = 0x1FE5B95F;
constexpr QRgb goldWashStrong = 0x33E5B95F;
constexpr QRgb scrollHandle = 0x59E5B95F;
constexpr QRgb lightOutline = 0x8CFFFFFF;
constexpr QRgb lightWash = 0x14FFFFFF;
constexpr QRgb dangerWash = 0x1F9B2821;
constexpr QRgb navigationBackground = 0xFF0B0B0B;
constexpr QRgb messageBackground = 0xFF262421;
// This colour and the disabled text go into both the palette and the sheet, so a change here
// reaches both.
constexpr QRgb tooltipBackground = 0xFF1E1E1E;
constexpr QRgb disabledText = 0xFF6E6A63;

// One small sheet for the whole application. Tokens in braces are colour
// roles, filled in by styleSheet().
constexpr char sheet[] = R"qss(
QMainWindow, QDialog { background: {page}; }
QWidget[surface="page"] { background: {page}; }
QWidget[surface="black"] { background: #ff000000; }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; }

QFrame[titleBar="true"] { background: #ff000000; border: none; border-bottom: 1px solid {faintGold}; }
QLabel[textRole="barTitle"] { color: {gold}; font-size: 20px; font-weight: 700; }

QLabel[textRole="title"] { color: {gold}; font-size: 22px; font-weight: 900; }
QLabel[textRole="headline"] { color: #ffffffff; font-size: 30px; font-weight: 700; }
QLabel[textRole="wordmark"] { color: {gold}; font-size: 40px; font-weight: 700; }
QLabel[textRole="subtitle"] { color: {dimmed}; font-size: 16px; }
QLabel[textRole="muted"] { color: {muted}; }
QLabel[textRole="mutedSmall"] { color: {muted}; font-size: 13px; }
QLabel[textRole="caption"] { color: {dimmed}; font-size: 12px; }
QLabel[textRole="gold"] { color: {gold}; font-weight: 700; }
QLabel[textRole="goldSmall"] { color: {gold}; font-size: 13px; }
QLabel[textRole="lightGold"] { color: {lightGold}; }
QLabel[textRole="error"] { color: {error}; font-weight: 700; }
QLabel[textRole="bodyStrong"] { font-weight: 700; }

QFrame[card="true"] { background: {surface}; border: 1px solid {faintGold}; border-radius: 18px; }
QFrame[card="true"][tone="panel"] { background: {panel}; }

QPushButton { font-size: 15px; border-radius: 12px; padding: 9px 18px; min-height: 22px; background: {field}; color: {text}; border: 1px solid {faintGold}; }
QPushButton:hover { border-color: {gold}; }
QPushButton[compact="true"] { font-size: 13px; padding: 5px 10px; min-height: 18px; }
QPushButton[variant="filled"] { background: {gold}; color: #ff000000; border: none; font-weight: 700; }
QPushButton[variant="filled"]:hover { background: {goldHover}; }
QPushButton[variant="filled"]:pressed { background: {goldPressed}; }
QPushButton[variant="filled"]:disabled { background: {goldDisabled}; color: #cc000000; }
QPushButton[variant="outlined"] { background: transparent; color: {gold}; border: 1px solid {gold}; font-weight: 700; }
QPushButton[variant="outlined"]:hover { background: {goldWash}; }
QPushButton[variant="outlined"]:pressed { background: {goldWashStrong}; }
QPushButton[variant="outlined-light"] { background: transparent; color: #ffffffff; border: 1px solid {lightOutline}; font-weight: 700; }
QPushButton[variant="outlined-light"]:hover { background: {lightWash}; }
QPushButton[variant="text"] { background: transparent; color: {gold}; border: none; padding: 6px 10px; font-weight: 700; }
QPushButton[variant="text"]:hover { background: {goldWash}; }
QPushButton[variant="text"][tone="muted"] { color: {muted}; font-weight: 400; }
QPushButton[variant="text"][tone="muted"]:hover { background: {lightWash}; }
QPushButton[variant="danger"] { background: transparent; color: {danger}; border: 1px solid {danger}; font-weight: 700; }
QPushButton[variant="danger"]:hover { background: {dangerWash}; }
QPushButton[variant="outlined"]:disabled, QPushButton[variant="outlined-light"]:disabled,
QPushButton[variant="text"]:disabled, QPushButton[variant="danger"]:disabled { color: {disabled}; border-color: {disabled}; }

QPushButton[chip="true"] { background: {field}; color: {text}; border: 1px solid {faintGold}; border-radius: 15px; padding: 5px 12px; font-size: 13px; font-weight: 400; min-height: 18px; }
QPushButton[chip="true"]:hover { border-color: {gold}; }
QPushButton[chip="true"]:disabled { color: {disabled}; }

QToolButton[variant="icon"] { background: transparent; border: 2px solid transparent; border-radius: 18px; padding: 5px; }
QToolButton[variant="icon"]:hover { background: {goldWash}; }
QToolButton[variant="icon"]:pressed { background: {goldWashStrong}; }
QToolButton[variant="icon"]:checked { background: {gold}; }
QToolButton[variant="icon"]:checked:hover { background: {goldHover}; }
QToolButton[variant="icon"]:checked:pressed { background: {goldPressed}; }
QToolButton[variant="filled-round"] { background: {gold}; border: none; border-radius: 22px; padding: 10px; }
QToolButton[variant="filled-round"]:hover { background: {goldHover}; }
QToolButton[variant="filled-round"]:pressed { background: {goldPressed}; }
QToolButton[variant="filled-round"]:disabled { background: {goldDisabled}; }

QLineEdit, QPlainTextEdit, QTextEdit { background: {field}; color: {text}; border: 1px solid {faintGold}; border-radius: 14px; padding: 10px 12px; selection-background-color: {gold}; selection-color: #ff000000; font-size: 15px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 1px solid {gold}; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled { border-color: transparent; color: {disabled}; }

QFrame[navigationBar="true"] { background: {navigation}; border: none; border-top: 1px solid {faintGold}; }
QToolButton[destination="true"] { background: transparent; border: none; color: {muted}; font-size: 13px; padding: 6px 4px; }
QToolButton[destination="true"][selected="true"] { color: {gold}; font-weight: 700; }

QPushButton:focus { border: 2px solid {gold}; }
QPushButton[variant="filled"]:focus { border: 2px solid {text}; }
QPushButton[variant="text"]:focus { border: 1px solid {gold}; }
QToolButton[destination="true"]:focus { background: {goldWashStrong}; }
QToolButton[variant="icon"]:focus { border-color: {gold}; }
QToolButton[variant="icon"]:checked:focus { border-color: {text}; }
QToolButton[variant="filled-round"]:focus { border: 2px solid {text}; }
QPushButton, QToolButton { outline: none; }
QFrame[chip="true"] { background: {field}; border: 1px solid {faintGold}; border-radius: 13px; }
QFrame[chip="true"] QLabel { color: {text}; font-size: 13px; background: transparent; border: none; }

QFrame[messageBar="true"] { background: {message}; border: 1px solid {faintGold}; border-radius: 12px; }
QFrame[messageBar="true"] QLabel { color: {text}; font-size: 14px; }

QToolTip { background: {tooltip}; color: {text}; border: 1px solid {faintGold}; padding: 5px 8px; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: {scroll}; border-radius: 3px; min-height: 32px; }
QScrollBar::handle:horizontal { background: {scroll}; border-radius: 3px; min-width: 32px; }
QScrollBar::handle:hover { background: {gold}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: transparent; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)qss";

// The name the style sheet matches; none for the plain body type.
const char *textRoleName(TextRole role)
{
    // Each string has to equal a textRole value in the sheet above. There is no default label, so
    // a compiler can warn about a role left out; a value no case names ends up like Body.
    switch (role) {
    case TextRole::Body:
        return nullptr;
    case TextRole::BarTitle:
        return "barTitle";
    case TextRole::Title:
        return "title";
    case TextRole::Headline:
        return "headline";
    case TextRole::Wordmark:
        return "wordmark";
    case TextRole::Subtitle:
        return "subtitle";
    case TextRole::Muted:
        return "muted";
    case TextRole::MutedSmall:
        return "mutedSmall";
    case TextRole::Caption:
        return "caption";
    case TextRole::Gold:
        return "gold";
    case TextRole::GoldSmall:
        return "goldSmall";
    case TextRole::LightGold:
        return "lightGold";
    case TextRole::Error:
        return "error";
    case TextRole::BodyStrong:
        return "bodyStrong";
    }
    return nullptr;
}

// What a type role asks of a font. The size is set each time; where the weight is empty or the
// spacing 0, typeFont() leaves the font's own.
struct TypeLook
{
    int pixels;
    std::optional<QFont::Weight> weight;
    qreal letterSpacing = 0; // absolute, in pixels
};

TypeLook typeLook(TypeRole role)
{
    switch (role) {
    case TypeRole::Body:
        return { 15, {} };
    case TypeRole::Wordmark:
        return { 40, QFont::Bold, 10 };
    case TypeRole::Motto:
        // Normal is asked for here, so a bold font turns regular; the empty weight of other roles
        // would leave it bold.
        return { 16, QFont::Normal };
    case TypeRole::CardTitle:
        return { 19, QFont::Bold };
    case TypeRole::Lead:
        return { 17, QFont::Bold };
    case TypeRole::CardButton:
        return { 15, {} };
    case TypeRole::CardButtonNarrow:
        return { 13, {} };
    case TypeRole::Small:
        return { 13, {} };
    case TypeRole::ShelfTitle:
        return { 13, QFont::Bold };
    case TypeRole::Overline:
        // The spacing does not follow the size: 2.4 is a fifth of 12 pixels, so a new size needs a
        // new spacing to look the same.
        return { 12, QFont::Bold, 2.4 };
    case TypeRole::Hint:
        return { 12, {} };
    case TypeRole::Fine:
        return { 11, {} };
    case TypeRole::Pill:
        return { 10, QFont::Bold, 0.6 };
    }
    return { 15, {} };
}

} // namespace

Theme::Theme()
    : m_font(QStringLiteral("serif"))
{
    // If no installed family is called serif, the hint steers Qt's font matching to a serif one.
    m_font.setStyleHint(QFont::Serif);
    m_font = typeFont(m_font, TypeRole::Body);
}

QPalette Theme::palette() const
{
    // setColor() without a group writes active, inactive and disabled alike. A QColor made from a
    // QRgb drops the alpha byte, so the colours here are opaque; see-through tints are left to the
    // sheet.
    QPalette p;
    const QColor text(lightText);
    p.setColor(QPalette::Window, QColor(pageBackground));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(field));
    p.setColor(QPalette::AlternateBase, QColor(surface));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, QColor(mutedText));
    p.setColor(QPalette::Button, QColor(surface));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(accentGold));
    p.setColor(QPalette::Highlight, QColor(accentGold));
    p.setColor(QPalette::HighlightedText, QColor(black));
    p.setColor(QPalette::Link, QColor(accentGold));
    p.setColor(QPalette::LinkVisited, QColor(lightGold));
    p.setColor(QPalette::ToolTipBase, QColor(tooltipBackground));
    p.setColor(QPalette::ToolTipText, text);
    // The edge shades step down in brightness, 2A, 22, 1A, 0A, then black. Keep that order, as
    // styles take Light to be brighter than Dark.
    p.setColor(QPalette::Light, QColor(0xFF2A2A2A));
    p.setColor(QPalette::Midlight, QColor(0xFF222222));
    p.setColor(QPalette::Mid, QColor(0xFF1A1A1A));
    p.setColor(QPalette::Dark, QColor(0xFF0A0A0A));
    p.setColor(QPalette::Shadow, QColor(black));
    // Has to come after the lines above: they write the disabled group too and would put the
    // normal text colour back.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(disabledText));
    return p;
}

QFont Theme::font() const
{
    return m_font;
}

QString Theme::styleSheet() const
{
    // Every token in the sheet needs an entry here: one without would stay in its braces and spoil
    // its rule. Tokens carry both braces, so {gold} does not match inside {goldHover} and the
    // order of the table is free.
    const std::pair<const char *, QRgb> tokens[] = {
        {"{page}", pageBackground},       {"{surface}", surface},
        {"{panel}", darkPanel},           {"{field}", field},
        {"{gold}", accentGold},           {"{goldHover}", goldHover},
        {"{goldPressed}", goldPressed},   {"{goldDisabled}", goldDisabled},
        {"{goldWash}", goldWash},         {"{goldWashStrong}", goldWashStrong},
        {"{lightGold}", lightGold},       {"{faintGold}", faintGold},
        {"{muted}", mutedText},           {"{dimmed}", dimmedWhite},
        {"{text}", lightText},            {"{error}", errorRed},
        {"{danger}", dangerRed},          {"{dangerWash}", dangerWash},
        {"{lightOutline}", lightOutline}, {"{lightWash}", lightWash},
        {"{navigation}", navigationBackground},
        {"{message}", messageBackground}, {"{tooltip}", tooltipBackground},
        {"{scroll}", scrollHandle},       {"{disabled}", disabledText},
    };
    QString result = QString::fromLatin1(sheet);
    // Each pass swaps all uses of one token. The rules' own opening braces are followed by a
    // space, so no token matches them, and css() gives no braces that a later pass could take for
    // a token.
    for (const auto &[token, colour] : tokens)
        result.replace(QLatin1String(token), css(colour));
    return result;
}

// The application takes ownership of the style object; if Fusion cannot be made, it keeps the
// style it has. Palette and font serve what the sheet leaves open, since a rule in the sheet wins
// over both.
void Theme::apply(QApplication &app) const
{
    // Fusion draws the same on every platform and honours the palette.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    app.setPalette(palette());
    app.setFont(m_font);
    app.setStyleSheet(styleSheet());
    installKeyboardActivation(app);
}

// Sets a property the sheet selects by and makes the change show. Selectors are matched when a
// widget is polished, so a later change would not alter the look by itself. Values are compared as
// text: a bool true matches [selected="true"].
void setStyleProperty(QWidget *widget, const char *name, const QVariant &value)
{
    // An unchanged value ends here, which spares matching the whole sheet again.
    if (widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    // A widget not polished yet takes the property in with its first
    // polish; polishing it here too would match the style sheet twice.
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        // The order matters: unpolish() drops what the style had set up for the old value, then
        // polish() matches the sheet with the new one.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    widget->update();
}

// Sets the property without polishing again, so it belongs before the widget's first polish, as
// while a page is being built; setStyleProperty() is for a change after that. The sheet's textRole
// rules apply to QLabel. Body has no name, so nothing is written for it.
void setTextRole(QWidget *widget, TextRole role)
{
    if (const char *name = textRoleName(role))
        widget->setProperty("textRole", QString::fromLatin1(name));
}

// Reads the same table as typeFont(), so the number agrees with the font made for that role.
int typeSize(TypeRole role)
{
    return typeLook(role).pixels;
}

// The font comes in by value and the changed copy goes out. For Overline it becomes 12 pixels,
// bold, with 2.4 pixels added after each letter; for Body the size becomes 15, and a weight or
// spacing it had stays.
QFont typeFont(QFont font, TypeRole role)
{
    const TypeLook look = typeLook(role);
    font.setPixelSize(look.pixels);
    if (look.weight)
        font.setWeight(*look.weight);
    if (look.letterSpacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, look.letterSpacing);
    return font;
}

// Starts from the widget's current font, so the family and whatever the role leaves out carry
// over. Roles set one after another add up: Small after Overline gives 13 pixels, still bold and
// spaced.
void setTypeRole(QWidget *widget, TypeRole role)
{
    widget->setFont(typeFont(widget->font(), role));
}

} // namespace velira
