/*
 * Shows an enlarged cover in a frameless dialog laid over its window, and gives callers a
 * coroutine that ends when the dialog is gone. The dialog takes the window's geometry and follows
 * its moves and resizes through an event filter. panelRect() is the single source for the layout:
 * placing the picture and the button, painting, and telling outside clicks all go by it.
 */
#include "cover_dialog.h"

#include "network_book_image.h"
#include "service/next_emission.h"
#include "service/pending_request.h"
#include "ui/buttons.h"
#include "ui/plain_text.h"
#include "ui/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>


#include <memory>

namespace velira {

namespace {

constexpr int windowMargin = 24; // between the panel and the window's edges
constexpr int closeMargin = 8;
constexpr QRgb scrim = 0xB3000000; // the window behind, dimmed

} // namespace

CoverDialog::CoverDialog(const PremiumBook &book, const QString &imageUrl, const QString &fallbackUrl,
                         QWidget *window)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint)
    , m_window(window)
    , m_image(new NetworkBookImage(imageUrl, fallbackUrl, decodeWidth, this))
    , m_close(makeIconButton(u"close", QStringLiteral("Fechar capa de ") + book.title, QColor(Qt::white),
                             this, 24))
{
    setObjectName(QStringLiteral("coverDialog"));
    setWindowTitle(QStringLiteral("Capa de ") + book.title);
    setAccessibleName(windowTitle());
    // Without this the half-transparent scrim could not let the window behind show through.
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    m_image->setObjectName(QStringLiteral("coverDialogImage"));
    m_close->setObjectName(QStringLiteral("coverDialogClose"));
    m_close->setToolTip(plainToolTip(m_close->toolTip()));
    m_close->setFixedSize(40, 40);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    m_close->setFocus();

    if (m_window) {
        m_window->installEventFilter(this);
        coverWindow();
    } else {
        // With no window to cover, the size is the largest picture plus both margins: 608 by 808.
        resize(largestPicture + QSize(2 * windowMargin, 2 * windowMargin));
    }
}

void CoverDialog::coverWindow()
{
    // geometry() leaves out the window's frame, so the title bar stays uncovered.
    setGeometry(m_window->geometry());
}

bool CoverDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        coverWindow();
    return QDialog::eventFilter(watched, event);
}

QRect CoverDialog::panelRect() const
{
    // A 1000 by 700 window leaves room for 952 by 652, so the panel is 560 by 652 at (220, 24). In
    // a window smaller than the margins the room goes negative and the panel shrinks to 0.
    const QSize room = size() - QSize(2 * windowMargin, 2 * windowMargin);
    const QSize panel(qBound(0, room.width(), largestPicture.width()),
                      qBound(0, room.height(), largestPicture.height()));
    return QRect(QPoint((width() - panel.width()) / 2, (height() - panel.height()) / 2), panel);
}

void CoverDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const QRect panel = panelRect();
    m_image->setGeometry(panel);
    // QRect::right() is the last pixel inside, hence the 1. With the panel above, the edge is 780
    // and the button lands at x 732.
    m_close->move(panel.right() + 1 - m_close->width() - closeMargin, panel.top() + closeMargin);
    m_close->raise();
}

void CoverDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(scrim));
    painter.fillRect(panelRect(), QColor::fromRgba(Theme::black));
    // The cross stays readable over a light picture.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 140));
    painter.drawEllipse(m_close->geometry());
}

void CoverDialog::mousePressEvent(QMouseEvent *event)
{
    // Closing needs both press and release outside the panel, so a drag that starts on the picture
    // and ends on the scrim keeps the dialog open.
    m_pressedOutside
        = event->button() == Qt::LeftButton && !panelRect().contains(event->position().toPoint());
    QDialog::mousePressEvent(event);
}

void CoverDialog::mouseReleaseEvent(QMouseEvent *event)
{
    const bool outside = m_pressedOutside && !panelRect().contains(event->position().toPoint());
    m_pressedOutside = false;
    if (outside && event->button() == Qt::LeftButton) {
        reject();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

QCoro::Task<> showBookCover(QWidget *context, PremiumBook book, QString imageUrl, QString fallbackUrl)
{
    if (!context)
        co_return;
    // The context is used only before the wait, so the widget that asked may be deleted while the
    // dialog is open.
    QWidget *window = context->window();
    // One enlarged cover at a time, however fast the presses come.
    if (window->findChild<CoverDialog *>(QString(), Qt::FindDirectChildrenOnly))
        co_return;
    // The window has to be the parent: the search above looks among its direct children.
    QPointer<CoverDialog> dialog = new CoverDialog(book, imageUrl, fallbackUrl, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, without the nested event loop of exec().
    dialog->open();
    // Closing deletes the dialog; so does closing the window beneath it.
    // The wait hangs on an object of its own: a destroyed sender never
    // delivers its queued signal.
    const auto closed = std::make_unique<PendingNotifier>();
    QObject::connect(dialog.data(), &QObject::destroyed, closed.get(), &PendingNotifier::settled);
    co_await nextEmission(closed.get(), &PendingNotifier::settled);
}

} // namespace velira
