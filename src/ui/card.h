#pragma once

#include <QFrame>

namespace velira {

enum class CardTone {
    Surface, // the theme's card: near-black surface
    Panel,   // the dark panel colour (introductions, site card)
};

// A rounded dark card with a faint gold outline. Give it a layout and content.
QFrame *makeCard(QWidget *parent = nullptr, CardTone tone = CardTone::Surface);

} // namespace velira
