/*
 * Breaks text into a limited number of lines and draws them in a label. clampedLines does the
 * breaking; ClampedLabel measures and paints from its result through shownLines, so the height
 * asked for and the lines drawn agree at the same width. shownLines keeps one answer, which
 * heightForWidth and paintEvent share.
 */
#include "clamped_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace velira {

namespace {

constexpr int naturalWidthCap = 420;

} // namespace

// At least one line, because clampedLines finds the last line at maxLines - 1, which a limit of
// zero never meets.
ClampedLabel::ClampedLabel(const QString &text, int maxLines, QWidget *parent)
    : QLabel(text, parent)
    , m_maxLines(qMax(1, maxLines))
{
    setTextFormat(Qt::PlainText); // mostly outside text, never markup
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QStringList clampedLines(const QString &source, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    if (width <= 0)
        return lines;
    QString text = source;
    // QTextLayout breaks at line separators, not at newlines. One character replaces one, so
    // positions stay the same.
    text.replace(u'\n', QChar::LineSeparator);
    const QFontMetrics metrics(font);

    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last allowed line takes the rest of the text, cut to fit.
            QString rest = text.mid(line.textStart());
            const qsizetype breakAt = rest.indexOf(QChar::LineSeparator);
            // Text after a break is hidden even when this line fits: "one", "two", "three" on
            // separate lines with a limit of 2 end in "two…".
            const bool more = breakAt >= 0 || metrics.horizontalAdvance(rest) > width;
            if (breakAt >= 0)
                rest = rest.left(breakAt) + QStringLiteral("…");
            lines << (more ? metrics.elidedText(rest, Qt::ElideRight, width) : rest);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
    }
    layout.endLayout();
    return lines;
}

QStringList ClampedLabel::shownLines(int width) const
{
    // Breaking lines lays the text out: keep the last answer, since a list
    // repaints and measures the same labels at the same width again and again.
    if (width != m_shown.width || text() != m_shown.text || font() != m_shown.font) {
        // The line limit is not compared, since it is fixed at construction.
        m_shown.width = width;
        m_shown.text = text();
        m_shown.font = font();
        m_shown.lines = clampedLines(m_shown.text, m_shown.font, width, m_maxLines);
    }
    return m_shown.lines;
}

int ClampedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // A width of zero or less gives no lines, yet the label keeps the height of one.
    const int lines = qMax(1, int(shownLines(width - margins.left() - margins.right()).size()));
    return lines * QFontMetrics(font()).lineSpacing() + margins.top() + margins.bottom();
}

QSize ClampedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    int natural = 0;
    for (const QString &part : text().split(u'\n'))
        natural = qMax(natural, metrics.horizontalAdvance(part));
    // Text 900 pixels wide asks for 420 and the height of its wrapped lines; text 100 wide asks
    // for 101.
    const int width = qMin(natural + 1, naturalWidthCap);
    return {width, heightForWidth(width)};
}

QSize ClampedLabel::minimumSizeHint() const
{
    return {QFontMetrics(font()).averageCharWidth() * 4, QFontMetrics(font()).lineSpacing()};
}

void ClampedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const QFontMetrics metrics(font());
    int y = area.top();
    for (const QString &line : shownLines(area.width())) {
        painter.drawText(QRect(area.left(), y, area.width(), metrics.lineSpacing()),
                         int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}

} // namespace velira
