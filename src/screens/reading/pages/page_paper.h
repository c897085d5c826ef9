#pragma once

#include "paper.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>

namespace velira {

// Recolouring of rendered pages for the reader's papers. Plain functions on
// images, no widgets: they run on the render thread for every page image.
//
// Text and line art are remapped from "white paper, dark ink" to the
// paper's own ground and ink; pictures are not, so "Noite" never makes a
// photograph a negative. Finding the pictures:
//  1. The page is cut into square cells (16 px, less on small images) and
//     each pixel is sorted as paper (light and grey), ink, coloured, or a
//     grey middle tone; the cell also notes which of 16 lightness bands
//     its non-paper pixels fall in.
//  2. Text, however small, always leaves paper between its strokes, so a
//     cell with almost no paper and mostly coloured pixels, or mostly
//     middle greys spread over several bands (a gradient, a photograph),
//     is a picture seed. Flat grey and solid ink are not seeds.
//  3. Seeds grow into their solid neighbours (cells without paper, such as
//     a dark part of a photograph); a group of at least a few seeds becomes
//     its bounding box, trimmed of rows and columns of pure paper. Pictures
//     in books are rectangles, so a white highlight inside a photograph
//     stays part of it.
// Inside those boxes "Noite" only dims the picture and "Sépia" tints it
// gently towards the paper; everywhere else lightness is mapped from the
// paper's ground to its ink and colour is kept, so coloured text keeps
// its hue. Two passes over the pixels, a few milliseconds a page.

struct PaperColours
{
    QRgb ground;
    QRgb ink;
};

PaperColours paperColours(Paper paper);

// The picture areas found on a rendered page, in its pixels.
QList<QRect> pictureAreas(const QImage &page);

// `page` as it looks on `paper`, opaque; "Original" returns it as it is.
// Works in place when `page` is not shared.
QImage onPaper(QImage page, Paper paper);

// The width pages are drawn at to find their pictures once for all their
// tiles: cells of 16 px, a few milliseconds of drawing.
constexpr int smallPageWidth = 1024;
// The picture areas of a whole page drawn small, as fractions of the page.
QList<QRectF> pictureFractions(const QImage &smallPage);

// A tile (`clip` of the page drawn `pageSize` large) as it looks on
// `paper`. A tile may hold only the pale part of a chart, too little to be
// found as a picture: the page's `pictures` (fractions of the page, found
// once on a small drawing of the whole page) are brought to the tile and
// their edges fitted to its pixels.
QImage tileOnPaper(QImage tile, Paper paper, QRect clip, QSize pageSize, const QList<QRectF> &pictures);

} // namespace velira
