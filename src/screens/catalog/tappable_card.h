#pragma once

#include "ui/card.h"

#include "ui/hover_button.h"

namespace velira {

// A card whose whole surface is one button: it lights up under the mouse,
// while pressed and while focused, and emits clicked() on a tap, Space or
// Enter. Give it a layout and content; the content lets presses through.
class TappableCard : public HoverButton
{
    Q_OBJECT

public:
    explicit TappableCard(CardTone tone = CardTone::Surface, QWidget *parent = nullptr);

    // Makes `child` (and what it holds) leave mouse presses to the card.
    static void passPresses(QWidget *child);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CardTone m_tone;
};

} // namespace velira
