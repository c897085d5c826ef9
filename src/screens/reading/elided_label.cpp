/*
 * Shows a text on one line, cut with an ellipsis to the label's width, while the tool tip and the
 * accessible name keep it whole. The cut is made anew from the full text on a resize and on a
 * change of font or style.
 */
#include "elided_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace velira {

ElidedLabel::ElidedLabel(QString text, QWidget *parent)
    : QLabel(parent)
    , m_full(std::move(text))
{
    setTextFormat(Qt::PlainText); // a book's title, never markup
    // Ignored: the width of the text shown must not steer the width it is cut to.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(m_full);
    setAccessibleName(m_full);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return { 0, fontMetrics().height() };
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide()
{
    QString simplified = m_full;
    simplified.replace(u'\n', u' ');
    const QString shown
        = fontMetrics().elidedText(simplified, Qt::ElideRight, std::max(0, contentsRect().width()));
    if (shown != text())
        setText(shown);
}

} // namespace velira
