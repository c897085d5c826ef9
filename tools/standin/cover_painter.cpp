/*
 * Draws a 600 by 900 cover from a book's identifier and record and returns it as PNG bytes. The
 * identifier's hash sets the colours and circles, and the record supplies the category, title and
 * author. png() checks a shared cache first, draws and encodes on a miss, then stores the result;
 * the mutex guards the cache alone.
 */
#include "cover_painter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace velira::standin {

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 900;

// The fallback is used when the key is missing or null; any other value goes through jsonText().
QString field(const nlohmann::ordered_json &record, const char *key, const char *fallback)
{
    const auto it = record.find(key);
    const std::string value = it == record.end() || it->is_null() ? fallback : jsonText(*it);
    return QString::fromStdString(value);
}

// Sized in pixels because the layout code reads pixelSize() back, which Qt reports as -1 for a
// font sized in points.
QFont coverFont(int pixels, bool bold)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Caladea"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif") });
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QImage drawCover(const Book &book)
{
    std::uint32_t hash = 2166136261u;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended into the hash.
    for (unsigned char c : book.id) {
        hash ^= c;
        hash *= 16777619u;
    }
    const int hue = static_cast<int>(hash % 360);
    const QColor top = QColor::fromHsl(hue, 110, 70);
    // The modulo keeps the hue on the colour wheel: 340 becomes 20.
    const QColor bottom = QColor::fromHsl((hue + 40) % 360, 90, 28);
    const QColor gold(0xE5, 0xB9, 0x5F);

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(0, 0, 0, kHeight);
    background.setColorAt(0, top);
    background.setColorAt(1, bottom);
    p.fillRect(image.rect(), background);

    // A few soft circles, placed by the hash, so covers differ at a glance.
    p.setPen(Qt::NoPen);
    // Shifting by different amounts reuses one hash for all the circles. Centres fall at x 0 to
    // 599 and y 300 to 749, with radii from 80 to 239.
    for (int i = 0; i < 4; ++i) {
        const int x = static_cast<int>((hash >> (i * 5)) % kWidth);
        const int y = static_cast<int>((hash >> (i * 3 + 2)) % (kHeight / 2)) + kHeight / 3;
        const int r = 80 + static_cast<int>((hash >> (i * 4)) % 160);
        p.setBrush(QColor(255, 255, 255, 18 + i * 6));
        p.drawEllipse(QPoint(x, y), r, r);
    }

    p.setPen(QPen(gold, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(28, 28, kWidth - 56, kHeight - 56));

    const int textWidth = kWidth - 120;
    auto drawElided = [&p, textWidth](const QFont &font, int y, const QString &text) {
        p.setFont(font);
        p.drawText(QRect(60, y, textWidth, font.pixelSize() + 16), Qt::AlignLeft,
                   QFontMetrics(font).elidedText(text, Qt::ElideRight, textWidth));
    };

    p.setPen(gold);
    drawElided(coverFont(26, true), 70, field(book.record, "category", "VELIRA").toUpper());

    // The largest title size that still fits its box.
    const QRect titleBox(60, 140, textWidth, 480);
    const int titleFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QString title = field(book.record, "title", "");
    QFont titleFont = coverFont(62, true);
    // Steps down from 62 by 4 and stops at 30 at the latest, whether or not the title fits by
    // then.
    while (titleFont.pixelSize() > 30
           && QFontMetrics(titleFont).boundingRect(titleBox, titleFlags, title).height() > titleBox.height())
        titleFont.setPixelSize(titleFont.pixelSize() - 4);
    p.setPen(Qt::white);
    p.setFont(titleFont);
    p.drawText(titleBox, titleFlags, title);

    p.setPen(QColor(255, 255, 255, 220));
    drawElided(coverFont(32, false), kHeight - 210, field(book.record, "author", kHouseAuthor));

    p.setPen(gold);
    p.setFont(coverFont(24, true));
    p.drawText(QRect(60, kHeight - 120, kWidth - 120, 40), Qt::AlignLeft, QStringLiteral("V E L I R A"));
    // Ends painting here so that no painter is active on the image when it is returned.
    p.end();
    return image;
}

} // namespace

std::string CoverPainter::png(const Book &book)
{
    // Keyed by what is drawn, so a reset with edited sample data redraws.
    const std::string key = book.id + '\n' + book.record.dump();
    {
        // The lock is released before drawing, so a slow cover does not hold up other lookups. Two
        // threads may therefore miss together and draw the same cover.
        std::lock_guard lock(m_mutex);
        if (const auto it = m_cache.find(key); it != m_cache.end())
            return it->second;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    drawCover(book).save(&buffer, "PNG");
    std::string out(bytes.constData(), static_cast<std::size_t>(bytes.size()));

    std::lock_guard lock(m_mutex);
    // If another thread stored this key meanwhile, emplace() keeps that entry, and it is the one
    // returned.
    return m_cache.emplace(key, std::move(out)).first->second;
}

} // namespace velira::standin
