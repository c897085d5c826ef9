#include "page_paper.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace velira {

namespace {

// Thresholds of the pixel classes, on 0..255 lightness and chroma.
constexpr int paperLightness = 224;
constexpr int paperChroma = 24;
constexpr int inkLightness = 64;
constexpr int colourChroma = 40;
// A group of picture cells smaller than this is coloured type, not a picture.
constexpr int minimumSeeds = 4;
// "Noite" keeps pictures at about 90 % of their light so they do not glare.
constexpr int nightPictureLight = 232; // of 256

struct Pixel
{
    int r, g, b, lightness, chroma;
};

// Straight ARGB over white paper (QtPdf leaves the page transparent).
inline Pixel pixelAt(QRgb value)
{
    const int alpha = qAlpha(value);
    Pixel p { qRed(value), qGreen(value), qBlue(value), 0, 0 };
    if (alpha == 0) {
        p = { 255, 255, 255, 0, 0 };
    } else if (alpha != 255) {
        const int blank = 255 * (255 - alpha);
        p.r = (p.r * alpha + blank) / 255;
        p.g = (p.g * alpha + blank) / 255;
        p.b = (p.b * alpha + blank) / 255;
    }
    p.lightness = (p.r * 77 + p.g * 150 + p.b * 29) >> 8;
    p.chroma = std::max({ p.r, p.g, p.b }) - std::min({ p.r, p.g, p.b });
    return p;
}

inline bool isPaper(const Pixel &p)
{
    return p.lightness >= paperLightness && p.chroma < paperChroma;
}

struct Cell
{
    int total = 0;
    int paper = 0;
    int coloured = 0;
    int middle = 0;
    quint16 bands = 0;

    bool seed() const
    {
        return paper * 5 < total
            && (coloured * 2 >= total || (middle * 2 >= total && std::popcount(bands) >= 4));
    }
    bool solid() const { return total > 0 && paper * 10 < total; }
};

int cellSize(const QImage &page)
{
    // Thumbnails get finer cells, so a small picture still spans a few.
    return std::clamp(std::min(page.width(), page.height()) / 40, 4, 16);
}

QImage straight(QImage page)
{
    switch (page.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
        return page;
    default:
        return page.convertToFormat(QImage::Format_ARGB32);
    }
}

// The page cut into square cells, each with its pixels sorted.
struct CellGrid
{
    int size = 0;
    int columns = 0;
    int rows = 0;
    std::vector<Cell> cells;
};

CellGrid sortCells(const QImage &page)
{
    CellGrid grid;
    const int size = grid.size = cellSize(page);
    const int columns = grid.columns = (page.width() + size - 1) / size;
    grid.rows = (page.height() + size - 1) / size;
    std::vector<Cell> &cells = grid.cells;
    cells.resize(size_t(columns) * size_t(grid.rows));
    const int width = page.width();
    const int height = page.height();
    // A cell's shares hold as well on every other pixel of every other row.
    const int step = size >= 8 ? 2 : 1;
    for (int y = 0; y < height; y += step) {
        const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        Cell *row = cells.data() + size_t(y / size) * size_t(columns);
        // Pages are mostly runs of one value: sort each value once.
        QRgb last = ~line[0];
        int kind = 0;
        quint16 band = 0;
        for (int column = 0; column < columns; ++column) {
            int counts[4] = { 0, 0, 0, 0 };
            quint16 bands = 0;
            const int end = std::min(width, (column + 1) * size);
            for (int x = column * size; x < end; x += step) {
                if (line[x] != last) {
                    last = line[x];
                    const Pixel p = pixelAt(last);
                    kind = isPaper(p) ? 0 : (p.chroma >= colourChroma ? 1 : (p.lightness >= inkLightness ? 2 : 3));
                    band = kind == 0 ? 0 : quint16(1u << (p.lightness >> 4));
                }
                ++counts[kind];
                bands |= band;
            }
            Cell &cell = row[column];
            cell.total += (end - column * size + step - 1) / step;
            cell.paper += counts[0];
            cell.coloured += counts[1];
            cell.middle += counts[2];
            cell.bands |= bands;
        }
    }
    return grid;
}

// Groups of seeds joined through solid cells, each kept as its box (in
// pixels, within `bounds`).
QList<QRect> groupSeeds(const CellGrid &grid, const QRect &bounds)
{
    const int size = grid.size;
    const int columns = grid.columns;
    const int rows = grid.rows;
    const std::vector<Cell> &cells = grid.cells;
    QList<QRect> found;
    std::vector<char> seen(cells.size(), 0);
    std::vector<int> queue;
    for (int start = 0; start < int(cells.size()); ++start) {
        if (seen[size_t(start)] || !cells[size_t(start)].seed())
            continue;
        int seeds = 0;
        int left = columns, top = rows, right = -1, bottom = -1;
        queue.assign(1, start);
        seen[size_t(start)] = 1;
        while (!queue.empty()) {
            const int at = queue.back();
            queue.pop_back();
            const int cx = at % columns;
            const int cy = at / columns;
            seeds += cells[size_t(at)].seed() ? 1 : 0;
            left = std::min(left, cx);
            right = std::max(right, cx);
            top = std::min(top, cy);
            bottom = std::max(bottom, cy);
            const std::array<std::pair<int, int>, 4> around { { { cx - 1, cy }, { cx + 1, cy }, { cx, cy - 1 }, { cx, cy + 1 } } };
            for (const auto &[nx, ny] : around) {
                if (nx < 0 || ny < 0 || nx >= columns || ny >= rows)
                    continue;
                const int next = ny * columns + nx;
                const Cell &cell = cells[size_t(next)];
                if (!seen[size_t(next)] && (cell.seed() || cell.solid())) {
                    seen[size_t(next)] = 1;
                    queue.push_back(next);
                }
            }
        }
        if (seeds >= minimumSeeds)
            found.append(QRect(left * size, top * size, (right - left + 1) * size, (bottom - top + 1) * size)
                             .intersected(bounds));
    }
    return found;
}

struct LineCount
{
    int paper = 0;
    int total = 0;
};

enum class Side { Top, Bottom, Left, Right };

// The paper along the row or column of `box` on `side`, `by` lines outside
// it (0: its own edge).
LineCount countSide(const QImage &page, const QRect &box, Side side, int by)
{
    LineCount count;
    const auto add = [&](int x, int y) {
        count.paper += isPaper(pixelAt(reinterpret_cast<const QRgb *>(page.constScanLine(y))[x])) ? 1 : 0;
        ++count.total;
    };
    switch (side) {
    case Side::Top:
    case Side::Bottom: {
        const int y = side == Side::Top ? box.top() - by : box.bottom() + by;
        for (int x = box.left(); x <= box.right(); ++x)
            add(x, y);
        break;
    }
    case Side::Left:
    case Side::Right: {
        const int x = side == Side::Left ? box.left() - by : box.right() + by;
        for (int y = box.top(); y <= box.bottom(); ++y)
            add(x, y);
        break;
    }
    }
    return count;
}

// Moves the `side` of `box` outwards by `by` lines (inwards when negative).
void moveSide(QRect &box, Side side, int by)
{
    switch (side) {
    case Side::Top:
        box.setTop(box.top() - by);
        break;
    case Side::Bottom:
        box.setBottom(box.bottom() + by);
        break;
    case Side::Left:
        box.setLeft(box.left() - by);
        break;
    case Side::Right:
        box.setRight(box.right() + by);
        break;
    }
}

bool canGrow(const QRect &box, Side side, const QImage &page)
{
    switch (side) {
    case Side::Top:
        return box.top() > 0;
    case Side::Bottom:
        return box.bottom() < page.height() - 1;
    case Side::Left:
        return box.left() > 0;
    case Side::Right:
        return box.right() < page.width() - 1;
    }
    return false;
}

// Cells stop short of a picture's edge or overshoot it by up to a cell
// (`reach`): takes in the rows and columns beside the box that are mostly
// picture, then trims those of pure paper. Sides in `kept` stay.
void fitToPicture(QRect &box, const QImage &page, int reach, const QList<Side> &kept = {})
{
    QList<Side> sides { Side::Top, Side::Bottom, Side::Left, Side::Right };
    sides.removeIf([&kept](Side side) { return kept.contains(side); });
    for (const Side side : sides) {
        for (int step = 0; step < reach && canGrow(box, side, page); ++step) {
            const LineCount beside = countSide(page, box, side, 1);
            if (beside.paper * 2 >= beside.total)
                break;
            moveSide(box, side, 1);
        }
    }
    for (const Side side : sides) {
        const bool across = side == Side::Top || side == Side::Bottom;
        for (int step = 0; step < reach && (across ? box.height() : box.width()) > 1; ++step) {
            const LineCount edge = countSide(page, box, side, 0);
            if (edge.paper != edge.total)
                break;
            moveSide(box, side, -1);
        }
    }
}

QList<QRect> findPictures(const QImage &page)
{
    const CellGrid grid = sortCells(page);
    QList<QRect> found = groupSeeds(grid, page.rect());
    for (QRect &box : found)
        fitToPicture(box, page, grid.size);
    return found;
}

// Lightness 0..255 to the colour of the paper at that much ink.
struct InkRamp
{
    std::array<std::array<int, 3>, 256> colour;

    InkRamp(PaperColours colours, double curve)
    {
        const int ground[3] { qRed(colours.ground), qGreen(colours.ground), qBlue(colours.ground) };
        const int ink[3] { qRed(colours.ink), qGreen(colours.ink), qBlue(colours.ink) };
        for (int lightness = 0; lightness < 256; ++lightness) {
            // On a dark ground thin strokes read thinner: a curve lifts the edges.
            const double amount = std::pow(1.0 - lightness / 255.0, curve);
            for (int c = 0; c < 3; ++c)
                colour[size_t(lightness)][size_t(c)] = int(std::lround(ground[c] + amount * (ink[c] - ground[c])));
        }
    }
};

inline int clamp255(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

QImage recolour(QImage result, Paper paper, QList<QRect> pictures);

} // namespace

PaperColours paperColours(Paper paper)
{
    switch (paper) {
    case Paper::Original:
        break;
    case Paper::Sepia:
        return { 0xFFF4ECD8, 0xFF433422 };
    case Paper::Night:
        return { 0xFF211E1A, 0xFFE8DFCF };
    }
    return { 0xFFFFFFFF, 0xFF000000 };
}

QList<QRect> pictureAreas(const QImage &page)
{
    if (page.isNull())
        return {};
    return findPictures(straight(page));
}

QImage onPaper(QImage page, Paper paper)
{
    if (paper == Paper::Original || page.isNull())
        return page;
    // Recoloured where it lies: a fresh page-sized buffer costs as much as the work.
    QImage result = straight(std::move(page));
    QList<QRect> pictures = findPictures(result);
    return recolour(std::move(result), paper, std::move(pictures));
}

QImage tileOnPaper(QImage tile, Paper paper, QRect clip, QSize pageSize, const QList<QRectF> &pictures)
{
    if (paper == Paper::Original || tile.isNull() || pageSize.isEmpty())
        return tile;
    QImage result = straight(std::move(tile));
    // How far a fraction found on the small drawing may be off here.
    const int reach = 2 + int(std::ceil(pageSize.width() / qreal(smallPageWidth)));
    QList<QRect> inTile;
    for (const QRectF &fraction : pictures) {
        const QRect onPage = QRectF(fraction.left() * pageSize.width(), fraction.top() * pageSize.height(),
                                    fraction.width() * pageSize.width(), fraction.height() * pageSize.height())
                                 .toAlignedRect();
        QRect box = onPage.intersected(clip);
        if (box.isEmpty())
            continue;
        box.translate(-clip.topLeft());
        // Sides cut by the tile's edge are not the picture's own.
        QList<Side> kept;
        if (onPage.top() < clip.top())
            kept.append(Side::Top);
        if (onPage.bottom() > clip.bottom())
            kept.append(Side::Bottom);
        if (onPage.left() < clip.left())
            kept.append(Side::Left);
        if (onPage.right() > clip.right())
            kept.append(Side::Right);
        fitToPicture(box, result, reach, kept);
        if (!box.isEmpty())
            inTile.append(box);
    }
    return recolour(std::move(result), paper, std::move(inTile));
}

QList<QRectF> pictureFractions(const QImage &smallPage)
{
    QList<QRectF> fractions;
    if (smallPage.isNull())
        return fractions;
    const qreal width = smallPage.width();
    const qreal height = smallPage.height();
    for (const QRect &box : pictureAreas(smallPage))
        fractions.append(QRectF(box.left() / width, box.top() / height, box.width() / width, box.height() / height));
    return fractions;
}

namespace {

QImage recolour(QImage result, Paper paper, QList<QRect> pictures)
{
    const QImage &source = result;
    std::sort(pictures.begin(), pictures.end(), [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    const PaperColours colours = paperColours(paper);
    const InkRamp ramp(colours, paper == Paper::Night ? 0.8 : 1.0);
    // Half way to a multiply by the paper: pictures warm up, but gently.
    const int tint[3] { 255 + qRed(colours.ground), 255 + qGreen(colours.ground), 255 + qBlue(colours.ground) };

    std::vector<std::pair<int, int>> spans;
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        spans.clear();
        for (const QRect &box : std::as_const(pictures)) {
            if (y >= box.top() && y <= box.bottom())
                spans.emplace_back(box.left(), box.right() + 1);
        }
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        const QRgb *in = out;
        size_t span = 0;
        // The last value met in and out of pictures, with what it became.
        QRgb textIn = ~in[0], textOut = 0, pictureIn = ~in[0], pictureOut = 0;
        for (int x = 0; x < width; ++x) {
            while (span < spans.size() && spans[span].second <= x)
                ++span;
            const QRgb value = in[x];
            if (span < spans.size() && spans[span].first <= x) {
                if (value != pictureIn) {
                    pictureIn = value;
                    const Pixel p = pixelAt(value);
                    if (paper == Paper::Night)
                        pictureOut = qRgb((p.r * nightPictureLight) >> 8, (p.g * nightPictureLight) >> 8,
                                          (p.b * nightPictureLight) >> 8);
                    else
                        pictureOut = qRgb(p.r * tint[0] / 510, p.g * tint[1] / 510, p.b * tint[2] / 510);
                }
                out[x] = pictureOut;
                continue;
            }
            if (value != textIn) {
                textIn = value;
                // Lightness follows the paper; the pixel's own colour rides on top.
                const Pixel p = pixelAt(value);
                const auto &base = ramp.colour[size_t(p.lightness)];
                textOut = qRgb(clamp255(base[0] + p.r - p.lightness), clamp255(base[1] + p.g - p.lightness),
                               clamp255(base[2] + p.b - p.lightness));
            }
            out[x] = textOut;
        }
    }
    if (result.format() == QImage::Format_ARGB32)
        result.reinterpretAsFormat(QImage::Format_RGB32);
    return result;
}

} // namespace

} // namespace velira
