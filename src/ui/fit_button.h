#pragma once

#include <QPushButton>

namespace velira {

// A push button whose label never leaves the button: icon and type shrink
// together until the label fits on `maxLines` lines (one by default, centred). text() stays
// the whole label, so it is also the accessible name. Give it its width
// through the layout; it asks for none of its own.
class FitButton : public QPushButton
{
    Q_OBJECT

public:
    explicit FitButton(const QString &text, int maxLines = 1, QWidget *parent = nullptr);

    // The largest type size tried, in pixels; 0 keeps the style's size.
    void setLargestPixelSize(int pixels);
    // Below this type size the icon is left out, so the label keeps the
    // room; 0 (the default) keeps the icon at any size.
    void setReadablePixelSize(int pixels);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int maxLines);

    // The type size the label is drawn with at the current width.
    int shownPixelSize() const;
    // The type size the label would take beside its icon were the button
    // `width` wide.
    int pixelSizeAt(int width) const;
    // The label's lines as drawn at the current width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Fit
    {
        QFont font;
        QStringList lines;
        qreal scale = 1; // of the icon; 0 when it is left out
    };
    struct FitKey
    {
        int width = -1;
        QFont font;
        QString text;
        int largest = 0;
        int maxLines = 0;
        QSize iconSize;
        bool noIcon = true;
        int readable = 0;
        bool operator==(const FitKey &) const = default;
    };
    Fit fit() const;
    Fit fitAt(int width, bool iconMayGo = true) const;
    QRect labelArea() const;

    int m_maxLines;
    int m_largestPixelSize = 0;
    int m_readablePixelSize = 0;
    mutable FitKey m_fitKey;
    mutable Fit m_fit;
};

} // namespace velira
