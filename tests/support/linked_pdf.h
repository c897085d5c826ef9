#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace velira {

// A small PDF with the book's own links and printed page numbers, written
// byte by byte so tests know where each link lies and where it leads.
struct LinkedPdf
{
    // How a link names where it leads.
    enum class Kind {
        Page, // /Dest [page /XYZ left top 0]
        Named, // /Dest (name), in the catalog's /Names /Dests tree
        NamedDictionary, // the same, the tree holding << /D [page /XYZ left top 0] >>
        OldNamed, // /Dest /name, in the catalog's /Dests dictionary
        GoTo, // /A << /S /GoTo /D (name) >>
        FitH, // /A << /S /GoTo /D [page /FitH top] >>
        Web, // /A << /S /URI /URI (url) >>
    };
    struct Link
    {
        int page = 0; // the page it lies on, 0-based
        QRectF area; // points from the page's top-left corner
        Kind kind = Kind::Page;
        int target = 0; // 0-based
        qreal left = 0; // points from the target's top-left corner
        qreal top = 0;
        QString name; // Named, NamedDictionary, OldNamed, GoTo (ASCII)
        QByteArray url; // Web
    };
    // A range of printed numbers from `firstPage` on: style "r" (i, ii…),
    // "R", "D" (1, 2…), "a", "A" or empty (the prefix alone).
    struct Labels
    {
        int firstPage = 0;
        QByteArray style;
        QString prefix;
        int start = 1;
    };

    // One list of lines a page (ASCII, Helvetica 12, 16 apart from 72 down).
    QList<QStringList> pages;
    QList<Link> links;
    QList<Labels> labels;
    // The outline, in reading order: each item under the nearest item
    // before it one level up; it leads where `to` does (its kind, target,
    // place and name; Web and FitH are not used there, and a target of -1
    // leads nowhere). With `loop`, the last item at the top points back to
    // the first as its next.
    struct OutlineItem
    {
        QString title;
        int level = 0;
        Link to;
    };
    QList<OutlineItem> outline;
    bool loop = false;
    int width = 400;
    int height = 600;
    // Where the pages' box starts (a crop box away from the origin).
    int originX = 0;
    int originY = 0;

    QByteArray bytes() const;

    // `count` pages whose first line is "Pagina N" (1-based).
    static LinkedPdf numbered(int count);
    // A book of `front` pages numbered i, ii… then `body` numbered 1, 2…,
    // whose contents page (its second) links to a chapter by page, by a
    // named destination of each kind, and to a web address: seven links.
    static LinkedPdf sampleBook(int front, int body);
};

} // namespace velira
