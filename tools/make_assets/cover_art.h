#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace art {

struct Cover
{
    QString slug;
    QString title;
    QString lines;   // the title as set on the cover, with its line breaks
};

// The publisher's five own titles.
QList<Cover> covers();

// The full-size cover art, 600 x 900.
QImage coverArt(const Cover &cover);

} // namespace art
