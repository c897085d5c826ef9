/*
 * Collects the link areas of a book page by page, keeping links to a page of the book or to an
 * http or https address. readBookLinks() opens the bytes with qpdf, builds one BookDestinations
 * for the whole book and calls readPageLinks() for the pages within the limits. That turns each
 * annotation's rectangle into the page's own axes and has its target read through placeOf() or
 * readAction(). A qpdf error on one page costs that page's links; one raised outside the pages
 * empties the result.
 */
#include "book_links.h"

#include "book_destinations.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QUrl>

#include <algorithm>
#include <exception>

namespace velira {

namespace {

// The host is required too, so "http:page" is refused as well as a "mailto:" address.
bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// Without a place `link` is left as it was and the caller drops it.
bool takePlace(const std::optional<BookPlace> &place, BookLink &link)
{
    if (!place)
        return false;
    link.page = place->page;
    link.left = place->left;
    link.top = place->top;
    return true;
}

bool readAction(BookDestinations &book, QPDFObjectHandle action, BookLink &link)
{
    if (!action.isDictionary())
        return false;
    QPDFObjectHandle kind = action.getKey("/S");
    if (kind.isNameAndEquals("/GoTo"))
        return takePlace(book.placeOfAction(action), link);
    if (kind.isNameAndEquals("/URI")) {
        QPDFObjectHandle uri = action.getKey("/URI");
        if (!uri.isString())
            return false;
        // Addresses are 7-bit text; some writers put UTF-8 there.
        const QString address = QString::fromStdString(uri.getStringValue()).trimmed();
        if (!isWebAddress(address))
            return false;
        link.url = address;
        return true;
    }
    return false;
}

QList<BookLink> readPageLinks(BookDestinations &book, QPDFPageObjectHelper &page, int index,
                              const BookLinkLimits &limits)
{
    QList<BookLink> links;
    const auto [cornerLeft, cornerTop] = book.corner(index);
    for (QPDFAnnotationObjectHelper &annotation : page.getAnnotations("/Link")) {
        // The limit counts links kept, not annotations looked at.
        if (links.size() >= limits.linksPerPage)
            break;
        QPDFObjectHandle object = annotation.getObjectHandle();
        QPDFObjectHandle rect = object.getKey("/Rect");
        if (!rect.isRectangle())
            continue;
        const QPDFObjectHandle::Rectangle r = rect.getArrayAsRectangle();
        BookLink link;
        // With a corner at (10, 800), the rectangle [110 700 60 720] becomes left 50, top 80,
        // right 100, bottom 100: the corners are sorted and the y axis is turned over.
        link.area = QRectF(QPointF(std::min(r.llx, r.urx) - cornerLeft, cornerTop - std::max(r.lly, r.ury)),
                           QPointF(std::max(r.llx, r.urx) - cornerLeft, cornerTop - std::min(r.lly, r.ury)));
        if (!link.area.isValid() || link.area.isEmpty())
            continue;
        // /Dest goes before /A: where it is present but leads nowhere, the action is not tried.
        const bool read = object.hasKey("/Dest") ? takePlace(book.placeOf(object.getKey("/Dest")), link)
                                                 : readAction(book, object.getKey("/A"), link);
        if (read)
            links.append(link);
    }
    return links;
}

} // namespace

QList<QList<BookLink>> readBookLinks(const QByteArray &bytes, int pageCount, const QByteArray &password,
                                     const std::atomic_bool *stop, BookLinkLimits limits,
                                     const std::function<void()> &betweenSteps)
{
    QList<QList<BookLink>> pages;
    // Relaxed is enough, as the flag hands over no other data.
    const auto stopped = [&] { return stop && stop->load(std::memory_order_relaxed); };
    try {
        QPDF pdf;
        openWithQpdf(pdf, bytes, password);
        QPDFPageDocumentHelper document(pdf);
        std::vector<QPDFPageObjectHelper> all = document.getAllPages();
        if (all.size() != size_t(std::max(0, pageCount)))
            return pages;
        BookDestinations book(pdf, all);
        // Only the reading is cut short; `book` knows all pages, so a link may lead past the
        // limit.
        const size_t read = std::min(all.size(), size_t(std::max(0, limits.pages)));
        for (size_t i = 0; i < read && !stopped(); ++i) {
            try {
                pages.append(readPageLinks(book, all[i], int(i), limits));
            } catch (const std::exception &) {
                // An empty list holds the page's position, so that the index in `pages` stays the
                // page's index.
                pages.append(QList<BookLink>());
            }
            if (betweenSteps)
                betweenSteps();
        }
    } catch (const std::exception &) {
        pages.clear();
    }
    return pages;
}

} // namespace velira
