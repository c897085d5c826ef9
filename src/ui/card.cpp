/*
 * Creates a plain frame and marks it with dynamic properties, which a style sheet can select on.
 */
#include "card.h"

#include "screen_reader_roles.h"

namespace velira {

QFrame *makeCard(QWidget *parent, CardTone tone)
{
    useScreenReaderRoles();
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    if (tone == CardTone::Panel)
        card->setProperty("tone", QStringLiteral("panel"));
    return card;
}

} // namespace velira
