#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace velira {

class ImageReply;
class Spinner;

// A picture from the web, decoded at `decodeWidth` pixels wide and shown
// whole, scaled to fit and centred. A small spinner turns while it loads;
// when `url` fails, `fallbackUrl` is tried once (quietly), and when that
// fails too a broken-picture icon shows. Pictures come through the window's
// ImageLoader; loading starts when the element is first shown.
class NetworkBookImage : public QWidget
{
    Q_OBJECT

public:
    enum class State { Loading, Shown, Broken };
    Q_ENUM(State)

    NetworkBookImage(QString url, QString fallbackUrl, int decodeWidth, QWidget *parent = nullptr);

    // Rebuilt with other addresses: the picture shown stays until the new
    // one is ready.
    void setUrl(const QString &url, const QString &fallbackUrl);
    // Another picture altogether (a card showing another book): what was
    // shown goes at once and the new addresses load as on a first show.
    void replace(const QString &url, const QString &fallbackUrl);
    // Lets go of the picture and of any download under way; the element
    // shows nothing until replace() gives it addresses again.
    void release();

    QString url() const { return m_url; }
    QString fallbackUrl() const { return m_fallbackUrl; }
    int decodeWidth() const { return m_decodeWidth; }

    State state() const { return m_state; }
    // The picture shown (possibly the previous one while a new one loads).
    QImage image() const { return m_image; }
    bool isSpinnerShown() const;
    // Where the picture is drawn, in this element's coordinates.
    QRect pictureRect() const;

    // Rounds the picture's corners (logical pixels).
    void setCornerRadius(qreal radius);

Q_SIGNALS:
    void stateChanged(NetworkBookImage::State state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void request(const QString &address, bool primary);
    void replyEnded(ImageReply *reply, bool primary);
    void setState(State state);
    void placeSpinner();

    QString m_url;
    QString m_fallbackUrl;
    int m_decodeWidth;
    qreal m_radius = 0;
    bool m_started = false;
    State m_state = State::Loading;
    QImage m_image;
    QPixmap m_scaled; // m_image at the size and pixel ratio last drawn
    QPointer<ImageReply> m_pending;
    Spinner *m_spinner;
};

} // namespace velira
