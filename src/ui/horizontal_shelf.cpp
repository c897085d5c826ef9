/*
 * Keeps widgets in a horizontal layout inside a scroll area and steers that area from wheel and
 * key events. The shelf installs itself as event filter on each item it is given, so the items'
 * focus and key events pass through eventFilter(), which moves the focus by position in m_items.
 * That list follows the order of the row and holds guarded pointers: a deleted item becomes null
 * but keeps its index.
 */
#include "horizontal_shelf.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace velira {

HorizontalShelf::HorizontalShelf(QWidget *parent, int spacing)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);
    m_row->addStretch(1);
    setWidget(content);
}

void HorizontalShelf::addItem(QWidget *item)
{
    // The last entry of the layout is the stretch from the constructor, so count() - 1 puts the
    // item behind the earlier ones and in front of it.
    m_row->insertWidget(m_row->count() - 1, item);
    item->installEventFilter(this);
    m_items.append(item);
}

QList<QWidget *> HorizontalShelf::items() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &item : m_items) {
        if (item)
            out.append(item);
    }
    return out;
}

void HorizontalShelf::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = horizontalScrollBar();
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // A touchpad reports pixels in both directions; a mouse wheel reports
    // angles, mostly vertical. Whichever direction dominates moves the row.
    int delta = 0;
    // Angles count 120 to a usual wheel notch, which makes one notch wheelStep pixels.
    if (!pixels.isNull())
        delta = qAbs(pixels.x()) >= qAbs(pixels.y()) ? pixels.x() : pixels.y();
    else
        delta = (qAbs(angle.x()) >= qAbs(angle.y()) ? angle.x() : angle.y()) * wheelStep / 120;
    if (event->inverted())
        delta = -delta;

    // A positive delta moves towards the start: from 50, a delta of 120 gives -70, held at the
    // minimum of 0.
    const int target = qBound(bar->minimum(), bar->value() - delta, bar->maximum());
    if (delta == 0 || target == bar->value()) {
        event->ignore();
        return;
    }
    bar->setValue(target);
    event->accept();
}

bool HorizontalShelf::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<QWidget *>(watched);
    const qsizetype index = item ? m_items.indexOf(item) : -1;
    if (index >= 0) {
        if (event->type() == QEvent::FocusIn) {
            ensureWidgetVisible(item, 0, 0);
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
            switch (key->key()) {
            case Qt::Key_Right:
                // Indexes follow the layout order, which a right-to-left row shows mirrored, so
                // the step changes sign to match the arrow.
                focusItem(rightToLeft ? index - 1 : index + 1);
                return true;
            case Qt::Key_Left:
                focusItem(rightToLeft ? index + 1 : index - 1);
                return true;
            case Qt::Key_Home:
                focusItem(0);
                return true;
            case Qt::Key_End:
                focusItem(m_items.size() - 1);
                return true;
            default:
                break;
            }
        }
    }
    // QScrollArea watches its own content widget through this function to follow its resizing, so
    // events not consumed above have to reach it.
    return QScrollArea::eventFilter(watched, event);
}

void HorizontalShelf::focusItem(qsizetype index)
{
    // Stepping past either end leaves the focus where it is, and eventFilter() still consumes the
    // key.
    if (index < 0 || index >= m_items.size() || !m_items.at(index))
        return;
    QWidget *item = m_items.at(index);
    item->setFocus(Qt::OtherFocusReason);
    ensureWidgetVisible(item, 0, 0);
}

} // namespace velira
