#pragma once

#include <QLabel>

namespace velira {

// `text` broken into at most `maxLines` lines of `width` pixels in `font`;
// text that needs more is cut with an ellipsis at the end of the last line.
// Line breaks in the text start new lines.
QStringList clampedLines(const QString &text, const QFont &font, int width, int maxLines);

// A word-wrapped label of at most `maxLines` lines; text that needs more is
// cut with an ellipsis at the end of the last line. text() stays the full
// text. Line breaks in the text start new lines.
class ClampedLabel : public QLabel
{
    Q_OBJECT

public:
    ClampedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);

    int maxLines() const { return m_maxLines; }
    // The lines drawn at `width`.
    QStringList shownLines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_maxLines;
    struct Shown
    {
        int width = -1;
        QString text;
        QFont font;
        QStringList lines;
    };
    mutable Shown m_shown;
};

} // namespace velira
