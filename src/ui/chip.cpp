/*
 * Builds two pills that share the property "chip": a real button, and a frame that lays out an
 * icon and a label itself.
 */
#include "chip.h"

#include "icons.h"
#include "make_label.h"
#include "plain_text.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace velira {

// QPushButton takes an ampersand as a shortcut mark, so its text goes through mnemonicFree, while
// the accessible name gets the text as given.
Chip::Chip(const QString &text, const QString &iconName, QWidget *parent)
    : QPushButton(mnemonicFree(text), parent)
{
    setAccessibleName(text);
    setProperty("chip", true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    if (!iconName.isEmpty()) {
        // A wider box with the glyph at its left opens a gap before the text.
        setIcon(velira::icon(iconName, QColor(Theme::accentGold), Qt::AlignLeft | Qt::AlignVCenter));
        setIconSize(QSize(16 + 4, 16));
    }
}

ChipLabel::ChipLabel(const QString &text, const QString &iconName, QWidget *parent)
    : QFrame(parent)
{
    setProperty("chip", true);
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(text);
    // A layout can't stretch the pill beyond its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(4);
    if (!iconName.isEmpty()) {
        auto *glyph = new QLabel(this);
        // The picture is made for the pixel ratio at construction and isn't redone here later.
        glyph->setPixmap(iconPixmap(iconName, QColor(Theme::accentGold), 16, devicePixelRatioF()));
        glyph->setFixedSize(16, 16);
        row->addWidget(glyph, 0, Qt::AlignVCenter);
    }
    m_text = makeLabel(text, TextRole::Body, {}, this);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
}

QString ChipLabel::text() const
{
    return m_text->text();
}

} // namespace velira
