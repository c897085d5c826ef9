#include "book_links.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <set>

namespace velira {

namespace {

// A named destination may name a dictionary whose /D is the destination;
// nothing sound goes deeper.
constexpr int namedDepth = 4;

struct PageBox
{
    double left = 0;
    double top = 0;
};

struct Book
{
    QPDF &pdf;
    std::map<QPDFObjGen, int> pageOf;
    QList<PageBox> boxes;
};

std::optional<double> numberOf(QPDFObjectHandle value)
{
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.getNumericValue();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

QPDFObjectHandle namedDestination(Book &book, QPDFObjectHandle name)
{
    QPDFObjectHandle root = book.pdf.getRoot();
    if (name.isName()) {
        // The older form: a dictionary of names.
        QPDFObjectHandle dests = root.getKey("/Dests");
        if (dests.isDictionary())
            return dests.getKey(name.getName());
        return QPDFObjectHandle::newNull();
    }
    QPDFObjectHandle names = root.getKey("/Names");
    if (!names.isDictionary())
        return QPDFObjectHandle::newNull();
    QPDFObjectHandle tree = names.getKey("/Dests");
    if (!tree.isDictionary())
        return QPDFObjectHandle::newNull();
    QPDFNameTreeObjectHelper dests(tree, book.pdf, false);
    QPDFObjectHandle found;
    if (dests.findObject(name.getUTF8Value(), found))
        return found;
    return QPDFObjectHandle::newNull();
}

// Fills `link`'s page and place from a destination: an array, or a name
// or string that names one.
bool readDestination(Book &book, QPDFObjectHandle dest, BookLink &link)
{
    for (int depth = 0; depth < namedDepth && (dest.isName() || dest.isString() || dest.isDictionary());
         ++depth) {
        dest = dest.isDictionary() ? dest.getKey("/D") : namedDestination(book, dest);
    }
    if (!dest.isArray() || dest.getArrayNItems() < 2)
        return false;
    QPDFObjectHandle target = dest.getArrayItem(0);
    int page = -1;
    if (target.isIndirect()) {
        const auto found = book.pageOf.find(target.getObjGen());
        if (found != book.pageOf.end())
            page = found->second;
    } else if (target.isInteger()) {
        // Some writers give the page's number instead.
        page = target.getIntValueAsInt();
    }
    if (page < 0 || page >= book.boxes.size())
        return false;
    link.page = page;
    const PageBox &box = book.boxes.at(page);
    QPDFObjectHandle kind = dest.getArrayItem(1);
    const auto at = [&](int index) {
        return index < dest.getArrayNItems() ? numberOf(dest.getArrayItem(index)) : std::nullopt;
    };
    std::optional<double> left;
    std::optional<double> top;
    if (kind.isNameAndEquals("/XYZ")) {
        left = at(2);
        top = at(3);
    } else if (kind.isNameAndEquals("/FitH") || kind.isNameAndEquals("/FitBH")) {
        top = at(2);
    } else if (kind.isNameAndEquals("/FitV") || kind.isNameAndEquals("/FitBV")) {
        left = at(2);
    } else if (kind.isNameAndEquals("/FitR")) {
        left = at(2);
        top = at(5);
    }
    if (left)
        link.left = *left - box.left;
    if (top)
        link.top = box.top - *top;
    return true;
}

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool readAction(Book &book, QPDFObjectHandle action, BookLink &link)
{
    if (!action.isDictionary())
        return false;
    QPDFObjectHandle kind = action.getKey("/S");
    if (kind.isNameAndEquals("/GoTo"))
        return readDestination(book, action.getKey("/D"), link);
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

QList<BookLink> readPageLinks(Book &book, QPDFPageObjectHelper &page, int index, const BookLinkLimits &limits)
{
    QList<BookLink> links;
    const PageBox &box = book.boxes.at(index);
    for (QPDFAnnotationObjectHelper &annotation : page.getAnnotations("/Link")) {
        if (links.size() >= limits.linksPerPage)
            break;
        QPDFObjectHandle object = annotation.getObjectHandle();
        QPDFObjectHandle rect = object.getKey("/Rect");
        if (!rect.isRectangle())
            continue;
        const QPDFObjectHandle::Rectangle r = rect.getArrayAsRectangle();
        BookLink link;
        link.area = QRectF(QPointF(std::min(r.llx, r.urx) - box.left, box.top - std::max(r.lly, r.ury)),
                           QPointF(std::max(r.llx, r.urx) - box.left, box.top - std::min(r.lly, r.ury)));
        if (!link.area.isValid() || link.area.isEmpty())
            continue;
        const bool read = object.hasKey("/Dest") ? readDestination(book, object.getKey("/Dest"), link)
                                                 : readAction(book, object.getKey("/A"), link);
        if (read)
            links.append(link);
    }
    return links;
}

} // namespace

QList<QList<BookLink>> readBookLinks(const QByteArray &bytes, int pageCount, const QByteArray &password,
                                     const std::atomic_bool *stop, BookLinkLimits limits)
{
    QList<QList<BookLink>> pages;
    const auto stopped = [&] { return stop && stop->load(std::memory_order_relaxed); };
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("book", bytes.constData(), size_t(bytes.size()),
                              password.isEmpty() ? nullptr : password.constData());
        QPDFPageDocumentHelper document(pdf);
        std::vector<QPDFPageObjectHelper> all = document.getAllPages();
        if (all.size() != size_t(std::max(0, pageCount)))
            return pages;
        Book book { pdf, {}, {} };
        for (size_t i = 0; i < all.size(); ++i) {
            book.pageOf.emplace(all[i].getObjectHandle().getObjGen(), int(i));
            PageBox box;
            try {
                QPDFObjectHandle crop = all[i].getCropBox();
                if (crop.isRectangle()) {
                    const QPDFObjectHandle::Rectangle r = crop.getArrayAsRectangle();
                    box = { std::min(r.llx, r.urx), std::max(r.lly, r.ury) };
                }
            } catch (const std::exception &) {
            }
            book.boxes.append(box);
        }
        const size_t read = std::min(all.size(), size_t(std::max(0, limits.pages)));
        for (size_t i = 0; i < read && !stopped(); ++i) {
            try {
                pages.append(readPageLinks(book, all[i], int(i), limits));
            } catch (const std::exception &) {
                pages.append(QList<BookLink>());
            }
        }
    } catch (const std::exception &) {
        pages.clear();
    }
    return pages;
}

} // namespace velira
