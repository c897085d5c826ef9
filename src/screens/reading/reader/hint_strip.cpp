/*
 * Moves the strip's background, text colour and height from one look to the next. setLook stores
 * both ends, the animation runs a progress from 0 to 1, and apply turns each value into colours
 * and a height for the label and paintEvent.
 */
#include "hint_strip.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

namespace velira {

namespace {

// Linear in each channel, alpha too: 0.2 to 0.6 at t 0.5 gives 0.4.
QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

} // namespace

HintStrip::HintStrip(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("readerHintStrip"));
    auto *lock = new QLabel(this);
    lock->setPixmap(
        iconPixmap(u"lock_outline", QColor::fromRgba(Theme::accentGold), 14, devicePixelRatioF()));
    lock->setAccessibleName(QStringLiteral("Leitura protegida"));
    m_label = new QLabel(this);
    setFullScreen(false);
    m_label->setObjectName(QStringLiteral("readerHint"));
    // Ignored keeps the long hint from setting a minimum width for the strip; a narrow window cuts
    // the text instead.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTypeRole(m_label, TypeRole::Hint);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    row->addWidget(lock);
    row->addWidget(m_label, 1);

    m_animation.setDuration(int(transition.count()));
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toReal()); });
}

void HintStrip::setLook(const QColor &background, const QColor &text, int height)
{
    // Height 0 stands for no look yet, so there is nothing to move from.
    if (m_height == 0) {
        // The first look is taken at once.
        m_fromBackground = m_toBackground = background;
        m_fromText = m_toText = text;
        m_fromHeight = m_toHeight = height;
        apply(1.0);
        return;
    }
    m_animation.stop();
    // Starts from the values shown now, not from the last target, so a change made halfway through
    // goes on without a jump.
    m_fromBackground = m_background;
    m_fromText = m_text;
    m_fromHeight = m_height;
    m_toBackground = background;
    m_toText = text;
    m_toHeight = height;
    m_animation.start();
}

void HintStrip::apply(qreal progress)
{
    m_background = mix(m_fromBackground, m_toBackground, progress);
    m_text = mix(m_fromText, m_toText, progress);
    // From 28 to 0 at progress 0.3 this is 19.6, so 20 pixels.
    m_height = int(std::round(m_fromHeight + (m_toHeight - m_fromHeight) * progress));
    // The fixed height makes the layout around the strip follow each step.
    setFixedHeight(m_height);
    QPalette look = m_label->palette();
    look.setColor(QPalette::WindowText, m_text);
    m_label->setPalette(look);
    update();
}

void HintStrip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_background);
}

void HintStrip::setFullScreen(bool on)
{
    m_label->setText(on ? QStringLiteral("Tela cheia • Esc ou F11 para sair")
                        : QStringLiteral("Deslize para navegar • use dois dedos para ampliar"));
}

} // namespace velira
