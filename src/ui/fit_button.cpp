#include "fit_button.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

namespace velira {

namespace {

constexpr int smallestPixelSize = 7;
constexpr int labelInset = 6;
// The icon box of the theme's buttons already holds the gap before the text.
constexpr int iconGap = 0;

// Breaks `text` into at most `maxLines` lines of `width`; empty when it
// does not fit.
QStringList breakLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(maxLines > 1 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    bool fits = true;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (line.naturalTextWidth() > width || lines.size() == maxLines) {
            fits = false;
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return fits ? lines : QStringList{};
}

} // namespace

FitButton::FitButton(const QString &text, int maxLines, QWidget *parent)
    : QPushButton(text, parent)
    , m_maxLines(qMax(1, maxLines))
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void FitButton::setLargestPixelSize(int pixels)
{
    m_largestPixelSize = pixels;
    updateGeometry();
    update();
}

void FitButton::setMaxLines(int maxLines)
{
    maxLines = qMax(1, maxLines);
    if (maxLines == m_maxLines)
        return;
    m_maxLines = maxLines;
    updateGeometry();
    update();
}

QRect FitButton::labelArea() const
{
    // The label is drawn here, so it may use more of the width than the
    // style's padding would leave it.
    return rect().adjusted(labelInset, 0, -labelInset, 0);
}

FitButton::Fit FitButton::fit() const
{
    // Fitting lays the label out at several sizes: keep the last answer for
    // the repaints that follow at the same width.
    const FitKey key{width(), font(), text(), m_largestPixelSize, m_maxLines, iconSize(), icon().isNull(),
                     m_readablePixelSize};
    if (!(key == m_fitKey)) {
        m_fitKey = key;
        m_fit = fitAt(key.width);
    }
    return m_fit;
}

FitButton::Fit FitButton::fitAt(int buttonWidth, bool iconMayGo) const
{
    QFont font = this->font();
    int largest = m_largestPixelSize > 0 ? m_largestPixelSize : font.pixelSize();
    if (largest <= 0)
        largest = QFontInfo(font).pixelSize();
    const int area = buttonWidth - 2 * labelInset;
    // The label's width at the largest size, for the first guess below.
    font.setPixelSize(largest);
    const qreal naturalWidth = QFontMetricsF(font).horizontalAdvance(text());
    // Icon and label shrink together, as one picture.
    const auto shrink = [&](bool withIcon, int smallest) -> Fit {
        const auto widthAt = [&](int size) {
            const qreal scale = withIcon ? qreal(size) / largest : 0;
            const int iconWidth = withIcon ? qRound((iconSize().width() + iconGap) * scale) : 0;
            return qMax(1, area - iconWidth);
        };
        const auto linesAt = [&](int size) {
            font.setPixelSize(size);
            return breakLines(text(), font, widthAt(size), m_maxLines);
        };
        // Both widths grow with the type, so the size the width calls for
        // is close to this; each size tried is a font engine more.
        const qreal iconWidth = withIcon ? iconSize().width() + iconGap : 0;
        const qreal needed = naturalWidth / m_maxLines + iconWidth;
        int size = needed > 0 ? int(largest * qMax(0, area) / needed) : largest;
        size = qBound(qMin(smallest, largest), size, largest);
        QStringList lines = linesAt(size);
        if (!lines.isEmpty()) {
            // The largest size that fits: up from a guess that fits.
            while (size < largest) {
                QStringList larger = linesAt(size + 1);
                if (larger.isEmpty())
                    break;
                lines = std::move(larger);
                ++size;
            }
        } else {
            while (lines.isEmpty() && size > smallest)
                lines = linesAt(--size);
        }
        font.setPixelSize(size);
        if (lines.isEmpty())
            lines << QFontMetrics(font).elidedText(text(), Qt::ElideRight, widthAt(size));
        return {font, lines, withIcon ? qreal(size) / largest : 0};
    };
    const bool hasIcon = !icon().isNull();
    const Fit withIcon = shrink(hasIcon, smallestPixelSize);
    if (!hasIcon || !iconMayGo || m_readablePixelSize <= 0
        || withIcon.font.pixelSize() >= m_readablePixelSize)
        return withIcon;
    // Too small to read: the label keeps the room and the icon gives way.
    const Fit alone = shrink(false, smallestPixelSize);
    return alone.font.pixelSize() > withIcon.font.pixelSize() ? alone : withIcon;
}

void FitButton::setReadablePixelSize(int pixels)
{
    m_readablePixelSize = pixels;
    update();
}

int FitButton::shownPixelSize() const
{
    return fit().font.pixelSize();
}

int FitButton::pixelSizeAt(int width) const
{
    return fitAt(width, false).font.pixelSize();
}

QStringList FitButton::shownLines() const
{
    return fit().lines;
}

QSize FitButton::sizeHint() const
{
    QFont font = this->font();
    if (m_largestPixelSize > 0)
        font.setPixelSize(m_largestPixelSize);
    const QFontMetrics metrics(font);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int textHeight = metrics.lineSpacing() * m_maxLines;
    const QSize contents(metrics.horizontalAdvance(text()) / m_maxLines + iconSize().width() + iconGap,
                         qMax(textHeight, iconSize().height()));
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this);
}

QSize FitButton::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void FitButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The frame from the style; icon and label drawn here at the fitted size.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const Fit fitted = fit();
    const QFontMetrics metrics(fitted.font);
    int textWidth = 0;
    for (const QString &line : fitted.lines)
        textWidth = qMax(textWidth, metrics.horizontalAdvance(line));
    const QRect area = labelArea();
    const bool hasIcon = !icon().isNull() && fitted.scale > 0;
    const QSize box = iconSize() * fitted.scale;
    const int iconWidth = hasIcon ? box.width() + qRound(iconGap * fitted.scale) : 0;
    const int blockWidth = qMin(area.width(), iconWidth + textWidth);
    const int left = area.x() + (area.width() - blockWidth) / 2;
    if (hasIcon) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPixmap picture = icon().pixmap(box, devicePixelRatioF(), mode);
        painter.drawPixmap(QPoint(left, area.y() + (area.height() - box.height()) / 2), picture);
    }
    painter.setFont(fitted.font);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    const int lineHeight = metrics.lineSpacing();
    int y = area.y() + (area.height() - lineHeight * int(fitted.lines.size())) / 2;
    const QRect textBox(left + iconWidth, 0, blockWidth - iconWidth, lineHeight);
    for (const QString &line : fitted.lines) {
        painter.drawText(textBox.translated(0, y), Qt::AlignCenter | Qt::TextSingleLine, line);
        y += lineHeight;
    }
}

} // namespace velira
