#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace velira {

class WorkerThread;

// The round brand mark: a black disc of diameter `size` with a thin gold
// border and a soft shadow, holding the mark picture clipped to the circle.
// The widget is a little larger than the disc so the shadow has room.
class Brand : public QWidget
{
    Q_OBJECT
public:
    static constexpr char markPath[] = ":/branding/velira-reader-mark-safe-512.png";

    explicit Brand(qreal size, QWidget *parent = nullptr);
    // Draws the disc at once and the mark as soon as `worker` has decoded
    // it (at once when it is decoded already), so a first frame never waits
    // for the picture.
    Brand(qreal size, WorkerThread &worker, QWidget *parent = nullptr);

    qreal diameter() const { return m_size; }
    // Rebuilds the mark at another size; the old picture is shown until the
    // new one is decoded.
    void setDiameter(qreal size);

    // The mark is decoded round(3 x size) pixels wide and drawn inside an
    // inner margin of 8 % of size.
    static int decodeWidthFor(qreal size);
    static qreal innerMarginFor(qreal size);
    int decodeWidth() const { return decodeWidthFor(m_size); }
    qreal innerMargin() const { return innerMarginFor(m_size); }

    // Starts decoding the mark for `size` on `worker`, so that a Brand of
    // that size built a moment later finds its picture ready (or waits for
    // the decode under way rather than starting another).
    static void prepare(qreal size, WorkerThread &worker);

    // Room around the disc for the shadow, on every side.
    static int shadowPadFor(qreal size);

    // The decoded picture currently drawn (null only if the mark is missing).
    QImage picture() const { return m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setUp();
    void decode();
    void showPicture(QImage picture);

    qreal m_size;
    QImage m_picture;
    QPixmap m_pixmap;
};

} // namespace velira
