#pragma once

#include <QString>

namespace velira {

// The web addresses of a book's cover picture, worked out from the book's
// raw cover text.
struct CoverAddresses
{
    QString path; // the raw cover without its leading slashes
    QString full; // the full-size picture
    QString display; // what a cover shows first: the thumbnail when there is one

    bool hasPicture() const { return !display.isEmpty(); }
};

// `site` and `wwwSite` are the service site and its "www." form.
CoverAddresses coverAddresses(const QString &rawCover, const QString &site, const QString &wwwSite);
// With the site this build talks to.
CoverAddresses coverAddresses(const QString &rawCover);

// The thumbnail of one of the house's own covers ("assets/covers/<name>.jpg"
// gives "assets/covers/thumbs/<name>.jpg"); empty for any other path.
QString coverThumbnail(const QString &path);

} // namespace velira
