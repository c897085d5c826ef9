#pragma once

#include "book_place.h"

#include <QByteArray>
#include <QList>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <map>
#include <set>
#include <optional>
#include <utility>
#include <vector>

namespace velira {

// Opens the PDF in `bytes` with qpdf, quietly; throws what qpdf throws.
void openWithQpdf(QPDF &pdf, const QByteArray &bytes, const QByteArray &password);

// The pages of a book as qpdf reads them, to tell where its destinations
// lead: which page each page object is, and the corner of its crop box.
// Used by the links and the outline alike.
class BookDestinations
{
public:
    // From the pages qpdf reads whole: places on pages are told from their
    // crop boxes.
    BookDestinations(QPDF &pdf, const std::vector<QPDFPageObjectHelper> &pages);
    // From the page tree alone, without reading the pages (qpdf takes most
    // of a millisecond a page of a large book to read one): destinations
    // tell their pages only, not places on them.
    explicit BookDestinations(QPDF &pdf);

    int pageCount() const { return int(m_pageOf.size()); }

    // An explicit destination (an array), or a name or string that names
    // one; nothing where it leads nowhere readable in this book.
    std::optional<BookPlace> placeOf(QPDFObjectHandle destination);
    // A GoTo action's place; nothing for other actions.
    std::optional<BookPlace> placeOfAction(QPDFObjectHandle action);
    // Where the page's crop box starts, in the page's own axes (left, top).
    std::pair<double, double> corner(int page) const;

    // The destination a name or string names, as the book's names give
    // it (an indirect object is not read); null where none.
    QPDFObjectHandle named(QPDFObjectHandle name);

private:
    void addPagesUnder(QPDFObjectHandle node, int depth);

    QPDF &m_pdf;
    std::map<QPDFObjGen, int> m_pageOf;
    std::set<QPDFObjGen> m_seen; // nodes of the page tree walked
    QList<std::pair<double, double>> m_corners;
};

} // namespace velira
