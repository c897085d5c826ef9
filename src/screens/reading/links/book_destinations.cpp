/*
 * Resolves PDF destinations to a page index and, where known, a point measured from the top-left
 * corner of the page's crop box. Either constructor first maps page objects to indexes: one from
 * pages already read, noting their corners, the other by walking the page tree, without corners.
 * placeOf() then follows names and dictionaries, through named(), to an array, looks up its page
 * and turns PDF heights, which grow upwards, into distances down from the top. The QPDF is held by
 * reference and must outlive the object.
 */
#include "book_destinations.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

namespace velira {

namespace {

// A named destination may name a dictionary whose /D is the destination;
// nothing sound goes deeper.
constexpr int namedDepth = 4;
// How deep a sound page tree goes, and how many pages a book has, at most.
constexpr int treeDepth = 64;
constexpr int mostPages = 100000;

// A number that is not finite counts as absent, which keeps it out of the arithmetic in placeOf().
std::optional<double> numberOf(QPDFObjectHandle value)
{
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.getNumericValue();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

} // namespace

// qpdf does not copy the buffer and reads objects from it when they are needed, so `bytes` must
// outlive `pdf`.
void openWithQpdf(QPDF &pdf, const QByteArray &bytes, const QByteArray &password)
{
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("book", bytes.constData(), size_t(bytes.size()),
                          password.isEmpty() ? nullptr : password.constData());
}

BookDestinations::BookDestinations(QPDF &pdf, const std::vector<QPDFPageObjectHelper> &pages)
    : m_pdf(pdf)
{
    for (size_t i = 0; i < pages.size(); ++i) {
        m_pageOf.emplace(pages[i].getObjectHandle().getObjGen(), int(i));
        std::pair<double, double> corner { 0, 0 };
        try {
            QPDFObjectHandle crop = const_cast<QPDFPageObjectHelper &>(pages[i]).getCropBox();
            if (crop.isRectangle()) {
                const QPDFObjectHandle::Rectangle r = crop.getArrayAsRectangle();
                // A rectangle may name its corners in either order; the top is the larger y.
                corner = { std::min(r.llx, r.urx), std::max(r.lly, r.ury) };
            }
        } catch (const std::exception &) {
        }
        // Appended even when the crop box could not be read, as (0, 0), so that the index in the
        // list stays the page's index.
        m_corners.append(corner);
    }
}

BookDestinations::BookDestinations(QPDF &pdf)
    : m_pdf(pdf)
{
    addPagesUnder(pdf.getRoot().getKey("/Pages"), 0);
}

void BookDestinations::addPagesUnder(QPDFObjectHandle node, int depth)
{
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (!kids.isArray() || depth > treeDepth)
        return;
    // A node that counts as many pages as it has kids holds pages only, so
    // its kids need not be read to be told from nodes.
    QPDFObjectHandle count = node.getKey("/Count");
    const int size = kids.getArrayNItems();
    const bool pagesOnly = count.isInteger() && count.getIntValue() == size;
    for (int i = 0; i < size && m_pageOf.size() < size_t(mostPages); ++i) {
        QPDFObjectHandle kid = kids.getArrayItem(i);
        // A kid that is not an object of its own has no number to be looked up by, so it is not
        // counted as a page.
        if (!kid.isIndirect())
            continue;
        if (pagesOnly || !kid.getKey("/Kids").isArray()) {
            // A page met twice keeps its first place.
            m_pageOf.emplace(kid.getObjGen(), int(m_pageOf.size()));
        } else if (m_seen.insert(kid.getObjGen()).second) {
            // Nodes already walked are not entered again, so a tree that leads back into itself
            // still ends.
            addPagesUnder(kid, depth + 1);
        }
    }
}

std::pair<double, double> BookDestinations::corner(int page) const
{
    // A page without a known corner, or out of range, gives (0, 0).
    return m_corners.value(page);
}

QPDFObjectHandle BookDestinations::named(QPDFObjectHandle name)
{
    QPDFObjectHandle root = m_pdf.getRoot();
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
    // False keeps qpdf from repairing a damaged tree during the search.
    QPDFNameTreeObjectHelper dests(tree, m_pdf, false);
    QPDFObjectHandle found;
    if (dests.findObject(name.getUTF8Value(), found))
        return found;
    return QPDFObjectHandle::newNull();
}

std::optional<BookPlace> BookDestinations::placeOf(QPDFObjectHandle dest)
{
    // Each round takes off one layer: a name that gives a dictionary whose /D is an array needs
    // two. Names that lead to each other run out of rounds and fail the array test below.
    for (int depth = 0; depth < namedDepth && (dest.isName() || dest.isString() || dest.isDictionary());
         ++depth) {
        dest = dest.isDictionary() ? dest.getKey("/D") : named(dest);
    }
    if (!dest.isArray() || dest.getArrayNItems() < 2)
        return std::nullopt;
    QPDFObjectHandle target = dest.getArrayItem(0);
    BookPlace place;
    if (target.isIndirect()) {
        const auto found = m_pageOf.find(target.getObjGen());
        if (found != m_pageOf.end())
            place.page = found->second;
    } else if (target.isInteger()) {
        // Some writers give the page's number instead.
        place.page = target.getIntValueAsInt();
    }
    // Covers both ways of giving the page: a number written in the file may be negative or past
    // the end.
    if (place.page < 0 || place.page >= pageCount())
        return std::nullopt;
    if (place.page >= m_corners.size())
        return place; // the page alone, its box unknown
    const auto [cornerLeft, cornerTop] = m_corners.at(place.page);
    QPDFObjectHandle kind = dest.getArrayItem(1);
    const auto at = [&](int index) {
        // An entry that is missing, null or not a number leaves that side of the place unset.
        return index < dest.getArrayNItems() ? numberOf(dest.getArrayItem(index)) : std::nullopt;
    };
    std::optional<double> left;
    std::optional<double> top;
    // For [page /XYZ 72 700 0] and a corner at (10, 800), left is 72 - 10 = 62 and top is 800 -
    // 700 = 100.
    if (kind.isNameAndEquals("/XYZ")) {
        left = at(2);
        top = at(3);
    } else if (kind.isNameAndEquals("/FitH") || kind.isNameAndEquals("/FitBH")) {
        top = at(2);
    } else if (kind.isNameAndEquals("/FitV") || kind.isNameAndEquals("/FitBV")) {
        left = at(2);
    } else if (kind.isNameAndEquals("/FitR")) {
        left = at(2);
        // /FitR lists left, bottom, right and top after the kind, so the top is entry 5.
        top = at(5);
    }
    if (left)
        place.left = *left - cornerLeft;
    if (top)
        place.top = cornerTop - *top;
    return place;
}

std::optional<BookPlace> BookDestinations::placeOfAction(QPDFObjectHandle action)
{
    if (!action.isDictionary() || !action.getKey("/S").isNameAndEquals("/GoTo"))
        return std::nullopt;
    return placeOf(action.getKey("/D"));
}

} // namespace velira
