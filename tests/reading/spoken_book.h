#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

namespace velira {

// A PDF with Portuguese text drawn line by line, so a test knows where each
// line stands on its page (in points from the top left).
struct SpokenBook
{
    static constexpr qreal width = 360;
    static constexpr qreal height = 480;
    static constexpr qreal left = 30;
    static constexpr qreal firstLine = 40;
    static constexpr qreal lineStep = 24;

    QList<QStringList> pages;

    static qreal lineTop(int line) { return firstLine + line * lineStep; }

    QByteArray bytes() const
    {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // painter units are points
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        for (qsizetype page = 0; page < pages.size(); ++page) {
            if (page > 0) {
                writer.newPage();
            }
            for (qsizetype line = 0; line < pages[page].size(); ++line) {
                painter.drawText(QPointF(left, lineTop(int(line)) + metrics.ascent()), pages[page][line]);
            }
        }
        painter.end();
        return out;
    }
};

} // namespace velira
