/*
 * Loads a picture from a web address, with one fallback address, and paints it centred and scaled
 * to fit. Nothing is requested until the widget is first shown; from then on start asks for the
 * main address, and replyEnded either keeps the picture, tries the fallback or settles on Broken.
 * m_image holds the decoded picture and m_scaled a copy for the current size, so a new picture or
 * size must clear the copy. At most one reply is pending, and deleting it abandons that download.
 */
#include "network_book_image.h"

#include "screens/common/colour_roles.h"
#include "ui/icons.h"
#include "ui/image_loader.h"
#include "ui/image_loader_lookup.h"
#include "ui/spinner.h"

#include <QPainter>
#include <QPainterPath>

namespace velira {

namespace {

constexpr int spinnerDiameter = 22;

QUrl webAddress(const QString &address)
{
    return QUrl(address.trimmed(), QUrl::TolerantMode);
}

} // namespace

NetworkBookImage::NetworkBookImage(QString url, QString fallbackUrl, int decodeWidth, QWidget *parent)
    : QWidget(parent)
    , m_url(std::move(url))
    , m_fallbackUrl(std::move(fallbackUrl))
    , m_decodeWidth(decodeWidth)
    , m_spinner(new Spinner(spinnerDiameter, this))
{
    m_spinner->hide();
    // Lets presses through to the widget underneath, such as a tile that reacts to taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Unlike replace, this keeps the old picture on view until the new address has an answer, and does
// nothing if both addresses are the same. Before the first show it merely stores them.
void NetworkBookImage::setUrl(const QString &url, const QString &fallbackUrl)
{
    if (url == m_url && fallbackUrl == m_fallbackUrl)
        return;
    m_url = url;
    m_fallbackUrl = fallbackUrl;
    if (m_started)
        start();
}

void NetworkBookImage::replace(const QString &url, const QString &fallbackUrl)
{
    release();
    m_url = url;
    m_fallbackUrl = fallbackUrl;
    if (m_started)
        start();
}

void NetworkBookImage::release()
{
    // Deleting the reply is what lets the loader stop a download nobody
    // else waits for.
    delete m_pending;
    m_spinner->hide();
    m_image = QImage();
    m_scaled = QPixmap();
    // With no picture stored, Loading paints nothing. No request is started here, so the widget
    // stays blank until replace or setUrl supplies one.
    setState(State::Loading);
    update();
}

bool NetworkBookImage::isSpinnerShown() const
{
    // Asks whether the spinner was hidden explicitly, so the answer holds even while a parent is
    // off screen.
    return !m_spinner->isHidden();
}

void NetworkBookImage::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void NetworkBookImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        start();
    }
}

void NetworkBookImage::start()
{
    delete m_pending; // an older address no longer matters
    request(m_url, true);
}

void NetworkBookImage::request(const QString &address, bool primary)
{
    ImageLoader *loader = imageLoaderFor(this);
    // A missing loader or a blank address counts as a failed download, so a blank main address
    // still leads to the fallback.
    if (!loader || address.trimmed().isEmpty()) {
        replyEnded(nullptr, primary);
        return;
    }
    ImageReply *reply = loader->load(webAddress(address), m_decodeWidth, this);
    // A reply may already be finished when load returns; it is then handled at once, without a
    // flash of the spinner.
    if (reply->isFinished()) {
        replyEnded(reply, primary);
        return;
    }
    m_pending = reply;
    setState(State::Loading);
    // The fallback loads quietly.
    m_spinner->setVisible(primary);
    // Deleting the reply or this widget removes the connection, so an abandoned address cannot
    // report back.
    connect(reply, &ImageReply::finished, this, [this, reply, primary] { replyEnded(reply, primary); });
}

void NetworkBookImage::replyEnded(ImageReply *reply, bool primary)
{
    const QImage image = reply ? reply->image() : QImage();
    if (reply) {
        if (m_pending == reply)
            m_pending = nullptr;
        // Deferred because this may be running inside the reply's own finished signal.
        reply->deleteLater();
    }
    m_spinner->hide();
    if (!image.isNull()) {
        // Stored before the state changes, so a slot on stateChanged already sees the new
        // picture's rectangle.
        m_image = image;
        m_scaled = QPixmap();
        setState(State::Shown);
        update();
        return;
    }
    // Passing false ends the chain: if the fallback fails too, this test is false and the state
    // becomes Broken.
    if (primary && !m_fallbackUrl.isEmpty() && m_fallbackUrl != m_url) {
        request(m_fallbackUrl, false);
        return;
    }
    m_image = QImage();
    m_scaled = QPixmap();
    setState(State::Broken);
    update();
}

void NetworkBookImage::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

QRect NetworkBookImage::pictureRect() const
{
    if (m_image.isNull() || m_state == State::Broken)
        return {};
    // A 400 x 600 picture in a 300 x 300 widget fits as 200 x 300, placed at x = 50, y = 0.
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void NetworkBookImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scaled = QPixmap();
    placeSpinner();
}

void NetworkBookImage::placeSpinner()
{
    m_spinner->setGeometry((width() - spinnerDiameter) / 2, (height() - spinnerDiameter) / 2, spinnerDiameter,
                           spinnerDiameter);
}

void NetworkBookImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_state == State::Broken) {
        // A third of the shorter side, held between 20 and 56: a side of 90 gives 30, and 300
        // gives 56.
        const int side = qBound(20, qMin(width(), height()) / 3, 56);
        painter.drawPixmap((width() - side) / 2, (height() - side) / 2,
                           iconPixmap(u"broken_image_outline", QColor::fromRgba(roles::lightGold), side,
                                      devicePixelRatioF()));
        return;
    }
    const QRect target = pictureRect();
    if (target.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // The copy is kept in device pixels: a 200 x 300 target at ratio 2 needs 400 x 600. Setting
    // the ratio on it then makes it draw at 200 x 300 again.
    if (m_scaled.isNull() || m_scaled.size() != target.size() * ratio) {
        // Scaled once per size, not on every paint.
        m_scaled = QPixmap::fromImage(
            m_image.scaled(target.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(ratio);
    }
    if (m_radius > 0) {
        QPainterPath clip;
        // The corners follow the picture's own rectangle, not the widget's, so they stay round
        // when there are empty bands beside it.
        clip.addRoundedRect(QRectF(target), m_radius, m_radius);
        painter.setClipPath(clip);
    }
    painter.drawPixmap(target.topLeft(), m_scaled);
}

} // namespace velira
