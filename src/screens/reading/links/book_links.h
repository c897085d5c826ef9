#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace velira {

// A link area of a page: where it lies, in points from the top-left corner
// of the page as the engine measures it (its crop box, unturned axes, as
// PageMark), and where it leads: a place in the book or a web address.
struct BookLink
{
    QRectF area;
    // Inner links: the page (0-based) and, where the destination gives
    // them, the place on it, in the same axes as `area`.
    int page = -1;
    std::optional<qreal> left;
    std::optional<qreal> top;
    // Web links: an http or https address, nothing else.
    QString url;

    bool isInner() const { return page >= 0; }
    bool isWeb() const { return !url.isEmpty(); }
};

// How much of a book the reading looks at, at most: the pages whose links
// are read (links lead to any page), and the links of one page.
struct BookLinkLimits
{
    int pages = 20000;
    int linksPerPage = 1000;
};

// The link areas of every page of the PDF in `bytes` (one list a page, in
// page order), read with qpdf. Destinations by name are resolved; links
// that lead nowhere readable, elsewhere than this book or to other kinds of
// address are left out. `pageCount` is the engine's count of pages: in a
// damaged file qpdf may count otherwise, and its links would then lie on
// the wrong pages, so there are none. Never throws: a file qpdf cannot read
// gives nothing, a page it cannot read gives no links. Stops early, with
// the pages read so far, once `stop` is set. Safe on any thread.
// `betweenSteps` is called between pages (a worker lets its short jobs in
// there: the links of a long book take seconds).
QList<QList<BookLink>> readBookLinks(const QByteArray &bytes, int pageCount, const QByteArray &password = {},
                                     const std::atomic_bool *stop = nullptr, BookLinkLimits limits = {},
                                     const std::function<void()> &betweenSteps = {});

} // namespace velira
