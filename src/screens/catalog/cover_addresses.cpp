/*
 * Turns a book's raw cover text into the address of the full picture and of the one shown first.
 * Text beginning with "http" counts as a complete address and serves for both; other text is a
 * path under the site, and a path listed in the table gets its thumbnail for display. Empty text
 * leaves the addresses empty, which means no picture.
 */
#include "cover_addresses.h"

#include "service/settings.h"

#include <array>
#include <utility>

namespace velira {

namespace {

// The house's own titles, whose smaller copies ship beside the full pictures.
constexpr std::array<std::pair<const char *, const char *>, 5> coverThumbnails { {
    { "assets/covers/cartografia-do-silencio.jpg", "assets/covers/thumbs/cartografia-do-silencio.jpg" },
    { "assets/covers/cidade-sob-a-chuva.jpg", "assets/covers/thumbs/cidade-sob-a-chuva.jpg" },
    { "assets/covers/financas-da-vida-simples.jpg", "assets/covers/thumbs/financas-da-vida-simples.jpg" },
    { "assets/covers/jardim-das-horas-lentas.jpg", "assets/covers/thumbs/jardim-das-horas-lentas.jpg" },
    { "assets/covers/mar-de-cartas.jpg", "assets/covers/thumbs/mar-de-cartas.jpg" },
} };

} // namespace

QString coverThumbnail(const QString &path)
{
    for (const auto &[full, thumbnail] : coverThumbnails) {
        if (path == QLatin1String(full))
            return QString::fromLatin1(thumbnail);
    }
    return {};
}

CoverAddresses coverAddresses(const QString &rawCover, const QString &site, const QString &wwwSite)
{
    CoverAddresses addresses;
    // Every leading slash goes, so "//a.jpg" becomes "a.jpg" and joining it to the site gives
    // exactly one slash.
    qsizetype slashes = 0;
    while (slashes < rawCover.size() && rawCover.at(slashes) == u'/')
        ++slashes;
    addresses.path = rawCover.mid(slashes);

    if (rawCover.isEmpty())
        return addresses;

    if (rawCover.startsWith(QLatin1String("http"), Qt::CaseSensitive)) {
        // The site's "www." form goes to the site itself; any other address
        // is used as it is.
        QString full = rawCover;
        // The slash belongs to the match, so a longer host name that merely starts with the same
        // text is left alone.
        const QString www = wwwSite + u'/';
        const qsizetype at = full.indexOf(www, 0, Qt::CaseSensitive);
        if (at >= 0)
            full.replace(at, www.size(), site + u'/');
        addresses.full = full;
        addresses.display = full;
        return addresses;
    }

    addresses.full = site + u'/' + addresses.path;
    const QString thumbnail = coverThumbnail(addresses.path);
    addresses.display = site + u'/' + (thumbnail.isEmpty() ? addresses.path : thumbnail);
    return addresses;
}

CoverAddresses coverAddresses(const QString &rawCover)
{
    return coverAddresses(rawCover, serviceSite(), wwwServiceSite());
}

} // namespace velira
