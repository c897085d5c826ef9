#pragma once

#include <QColor>
#include <QFrame>
#include <QVariantAnimation>

#include <chrono>

class QLabel;

namespace velira {

// The strip under the reader's title bar: a gold lock and the gesture hint.
// Every change of height and colour is animated.
class HintStrip : public QFrame
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds transition { 180 };

    explicit HintStrip(QWidget *parent = nullptr);

    // Moves to these values over `transition`.
    void setLook(const QColor &background, const QColor &text, int height);
    // In full screen the strip says how to leave it.
    void setFullScreen(bool on);

    QColor background() const { return m_background; }
    QColor textColour() const { return m_text; }
    QLabel *label() const { return m_label; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    int animationDuration() const { return m_animation.duration(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void apply(qreal progress);

    QLabel *m_label = nullptr;
    QVariantAnimation m_animation;
    QColor m_background;
    QColor m_text;
    int m_height = 0;
    QColor m_fromBackground, m_toBackground, m_fromText, m_toText;
    int m_fromHeight = 0, m_toHeight = 0;
};

} // namespace velira
