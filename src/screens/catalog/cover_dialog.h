#pragma once

#include "service/premium_book.h"

#include <QDialog>
#include <QString>

#include <qcoro/qcorotask.h>

class QToolButton;

namespace velira {

class NetworkBookImage;

// The enlarged cover: a modal layer over the whole window, dimming it, with
// the picture on black in the middle and a close button at its top-right
// corner. A click outside the picture, Escape or the close button closes it.
class CoverDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int decodeWidth = 1100;
    static constexpr QSize largestPicture { 560, 760 };

    CoverDialog(const PremiumBook &book, const QString &imageUrl, const QString &fallbackUrl,
                QWidget *window);

    NetworkBookImage *image() const { return m_image; }
    QToolButton *closeButton() const { return m_close; }
    // The black panel holding the picture, in this dialog's coordinates.
    QRect panelRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void coverWindow();

    QWidget *m_window;
    NetworkBookImage *m_image;
    QToolButton *m_close;
    bool m_pressedOutside = false;
};

// Opens the enlarged cover over the window of `context`; completes when it
// closes. Callers need not await it.
QCoro::Task<> showBookCover(QWidget *context, PremiumBook book, QString imageUrl, QString fallbackUrl);

} // namespace velira
