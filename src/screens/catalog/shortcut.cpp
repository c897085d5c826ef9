/*
 * Builds a tile of icon, title and subtitle whose labels leave presses to the card beneath. The
 * full texts stay in m_titleText and m_subtitleText, while the labels hold whatever fits. Each
 * resize of a text label reaches eventFilter(), which calls elide() to cut both texts again.
 */
#include "shortcut.h"

#include "ui/icons.h"
#include "ui/make_label.h"
#include "ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace velira {

Shortcut::Shortcut(const QString &iconName, const QString &title, const QString &subtitle,
                   std::function<void()> onTap, QWidget *parent)
    : TappableCard(CardTone::Surface, parent)
    , m_icon(iconName)
    , m_titleText(title)
    , m_subtitleText(subtitle)
{
    auto *glyph = new QLabel(this);
    glyph->setPixmap(iconPixmap(iconName, QColor::fromRgba(Theme::lightGold), 34, devicePixelRatioF()));
    m_title = makeLabel(title, TextRole::Gold, {}, this);
    m_subtitle = makeLabel(subtitle, TextRole::MutedSmall, {}, this);
    for (QLabel *label : {glyph, m_title, m_subtitle}) {
        // One line each: the labels may shrink below their text's width.
        label->setMinimumWidth(1);
        // Ignored keeps the text's width out of the layout, so the setText() in elide() cannot
        // change the label's width and set off another round of resizing.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        passPresses(label);
    }

    m_title->installEventFilter(this);
    m_subtitle->installEventFilter(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    column->addWidget(glyph);
    column->addSpacing(6);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);

    // Not drawn: the card's paintEvent() paints no text, and the labels show the title.
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

bool Shortcut::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && (watched == m_title || watched == m_subtitle))
        elide();
    return TappableCard::eventFilter(watched, event);
}

// Cuts from the stored full text, not from the label's own, so a tile that grows gets its words
// back. The tooltip appears only while something is cut off.
void Shortcut::elide()
{
    const auto fit = [](QLabel *label, const QString &text) {
        const int width = label->width();
        const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, width);
        label->setText(shown);
        label->setToolTip(shown == text ? QString() : text);
    };
    fit(m_title, m_titleText);
    fit(m_subtitle, m_subtitleText);
}

} // namespace velira
