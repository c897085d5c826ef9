/*
 * Builds small PDF files in memory, with links, page labels and an outline at known places.
 * numbered() and sampleBook() only fill in a LinkedPdf; bytes() lays it out. It fixes the object
 * numbers first, because objects refer to each other by number, then fills a list indexed by
 * object number, and last joins that list while noting byte offsets for the cross-reference table.
 * Callers measure from the top-left corner of the page, and bytes() turns that into PDF
 * coordinates.
 */
#include "linked_pdf.h"

#include <QMap>

namespace velira {

namespace {

QByteArray num(qreal value)
{
    return QByteArray::number(value, 'f', 2);
}

// A PDF string in parentheses. Characters outside Latin-1 are lost in toLatin1(), so the text has
// to stay within it.
QByteArray literal(const QString &text)
{
    QByteArray out = text.toLatin1();
    // The backslash goes first; later it would double the ones just put before the parentheses.
    // "a(b" comes out as "a\(b".
    out.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return '(' + out + ')';
}

QByteArray ref(int object)
{
    return QByteArray::number(object) + " 0 R";
}

} // namespace

LinkedPdf LinkedPdf::numbered(int count)
{
    LinkedPdf pdf;
    for (int page = 1; page <= count; ++page)
        pdf.pages.append({ QStringLiteral("Pagina %1").arg(page), QStringLiteral("Texto de exemplo.") });
    return pdf;
}

// Needs a `body` of at least 4, since the FitH entry leads to page front + 3, and a `front` of at
// least 2 to keep the contents page among the roman-numbered ones.
LinkedPdf LinkedPdf::sampleBook(int front, int body)
{
    LinkedPdf pdf = numbered(front + body);
    pdf.labels = { { 0, "r", {}, 1 }, { front, "D", {}, 1 } };
    const int contents = 1;
    const auto entry = [&](int line, Kind kind, int target, const QString &name = {}) {
        Link link;
        link.page = contents;
        link.area = QRectF(72, 100 + 20 * line, 200, 14);
        link.kind = kind;
        link.target = target;
        link.left = 72;
        link.top = 150;
        link.name = name;
        pdf.links.append(link);
    };
    entry(0, Kind::Page, front);
    entry(1, Kind::Named, front + 1, QStringLiteral("cap.2"));
    entry(2, Kind::OldNamed, front + 2, QStringLiteral("cap3"));
    entry(3, Kind::GoTo, front + 1, QStringLiteral("cap.2"));
    entry(4, Kind::FitH, front + 3);
    Link web;
    web.page = contents;
    web.area = QRectF(72, 220, 200, 14);
    web.kind = Kind::Web;
    web.url = "https://example.org/velira?a=1";
    pdf.links.append(web);
    entry(7, Kind::NamedDictionary, front + 2, QStringLiteral("cap3-dict"));
    return pdf;
}

QByteArray LinkedPdf::bytes() const
{
    // Objects: 1 catalog, 2 page tree, 3 font, 4 names tree, 5 old names,
    // 6 labels; then per page its page and content; then the links.
    const int firstPage = 7;
    // Each page takes two numbers, so with 3 pages they are 7, 9 and 11, their contents 8, 10 and
    // 12, and the first link is 13.
    const int firstLink = firstPage + 2 * int(pages.size());
    const int outlineRoot = firstLink + int(links.size());
    const auto pageObject = [&](int page) { return firstPage + 2 * page; };
    // Slot 0 stays empty, as PDF reserves object 0 for the free list. An outline adds its root and
    // one object for each item.
    QList<QByteArray> objects(outlineRoot + (outline.isEmpty() ? 0 : 1 + outline.size()));

    const auto x = [&](qreal left) { return num(originX + left); };
    // PDF's y grows upwards from the box's lower edge: with height 600 and originY 0, a top of 150
    // becomes 450.00.
    const auto y = [&](qreal top) { return num(originY + height - top); };
    const auto destination = [&](const Link &link) {
        return "[" + ref(pageObject(link.target)) + " /XYZ " + x(link.left) + ' ' + y(link.top) + " 0]";
    };

    QByteArray kids;
    for (int page = 0; page < pages.size(); ++page)
        kids += ref(pageObject(page)) + ' ';
    objects[1] = "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 4 0 R >> /Dests 5 0 R"
        + QByteArray(labels.isEmpty() ? "" : " /PageLabels 6 0 R")
        + (outline.isEmpty() ? QByteArray() : " /Outlines " + ref(outlineRoot)) + " >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

    // Names in a tree are sorted; the old dictionary is not.
    QMap<QString, QByteArray> named;
    QByteArray oldNamed;
    // Outline items bring their own named destinations, which go into the same tree and dictionary
    // as those of the links.
    QList<Link> destinations = links;
    for (const OutlineItem &item : outline)
        destinations.append(item.to);
    for (const Link &link : destinations) {
        if (link.target < 0)
            continue;
        // A name used twice keeps the last destination inserted, so links sharing a name must
        // agree on target and place.
        if (link.kind == Kind::Named || link.kind == Kind::GoTo)
            named.insert(link.name, destination(link));
        else if (link.kind == Kind::NamedDictionary)
            named.insert(link.name, "<< /D " + destination(link) + " >>");
        else if (link.kind == Kind::OldNamed)
            oldNamed += " /" + link.name.toLatin1() + ' ' + destination(link);
    }
    QByteArray names;
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        names += literal(it.key()) + ' ' + it.value() + ' ';
    objects[4] = "<< /Names [" + names + "] >>";
    objects[5] = "<<" + oldNamed + " >>";
    QByteArray nums;
    // The ranges go out in the order given, and a number tree needs ascending keys, so `labels`
    // must be sorted by firstPage. A missing /St means 1.
    for (const Labels &range : labels) {
        nums += QByteArray::number(range.firstPage) + " <<";
        if (!range.style.isEmpty())
            nums += " /S /" + range.style;
        if (!range.prefix.isEmpty())
            nums += " /P " + literal(range.prefix);
        if (range.start != 1)
            nums += " /St " + QByteArray::number(range.start);
        nums += " >> ";
    }
    objects[6] = "<< /Nums [" + nums + "] >>";

    const QByteArray box = QByteArray::number(originX) + ' ' + QByteArray::number(originY) + ' '
        + QByteArray::number(originX + width) + ' ' + QByteArray::number(originY + height);
    for (int page = 0; page < pages.size(); ++page) {
        const int number = pageObject(page);
        QByteArray annots;
        for (qsizetype i = 0; i < links.size(); ++i) {
            if (links.at(i).page == page)
                annots += ref(firstLink + int(i)) + ' ';
        }
        objects[number] = "<< /Type /Page /Parent 2 0 R /MediaBox [" + box
            + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " + ref(number + 1)
            + (annots.isEmpty() ? QByteArray() : " /Annots [" + annots + "]") + " >>";
        // The leading of 16 is what T* moves down after each line; the first baseline lies 72
        // below the top, at y 528 for a height of 600.
        QByteArray content = "BT /F1 12 Tf 16 TL " + x(72) + ' ' + y(72) + " Td\n";
        for (const QString &line : pages.at(page))
            content += literal(line) + " Tj T*\n";
        content += "ET\n";
        objects[number + 1]
            = "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
    }
    for (qsizetype i = 0; i < links.size(); ++i) {
        const Link &link = links.at(i);
        const QRectF &a = link.area;
        // /Rect wants the lower-left corner first, so the bottom edge goes before the top:
        // QRectF(72, 100, 200, 14) on a page 600 high gives 72.00 486.00 272.00 500.00.
        QByteArray annotation = "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + x(a.left()) + ' '
            + y(a.bottom()) + ' ' + x(a.right()) + ' ' + y(a.top()) + "]";
        switch (link.kind) {
        case Kind::Page:
            annotation += " /Dest " + destination(link);
            break;
        case Kind::Named:
        case Kind::NamedDictionary:
            annotation += " /Dest " + literal(link.name);
            break;
        case Kind::OldNamed:
            annotation += " /Dest /" + link.name.toLatin1();
            break;
        case Kind::GoTo:
            annotation += " /A << /S /GoTo /D " + literal(link.name) + " >>";
            break;
        case Kind::FitH:
            annotation
                += " /A << /S /GoTo /D [" + ref(pageObject(link.target)) + " /FitH " + y(link.top) + "] >>";
            break;
        case Kind::Web:
            annotation += " /A << /S /URI /URI (" + link.url + ") >>";
            break;
        }
        objects[firstLink + int(i)] = annotation + " >>";
    }

    if (!outline.isEmpty()) {
        // Each item's parent, children and siblings, by index.
        const int count = int(outline.size());
        QList<int> parent(count, -1);
        QList<QList<int>> children(count + 1); // the last: the items at the top
        for (int i = 0; i < count; ++i) {
            // Levels 0, 1, 1, 0 give the parents -1, 0, 0, -1. An item that finds nothing one
            // level up, as happens to the first item, goes to the top.
            for (int j = i - 1; j >= 0; --j) {
                if (outline.at(j).level == outline.at(i).level - 1) {
                    parent[i] = j;
                    break;
                }
            }
            children[parent[i] < 0 ? count : parent[i]].append(i);
        }
        const auto item = [&](int i) { return outlineRoot + 1 + i; };
        const auto firstLast = [&](const QList<int> &under) {
            return under.isEmpty() ? QByteArray()
                                   : " /First " + ref(item(under.first())) + " /Last " + ref(item(under.last()))
                    + " /Count " + QByteArray::number(under.size());
        };
        objects[outlineRoot] = "<< /Type /Outlines" + firstLast(children.at(count)) + " >>";
        // Each index sits in exactly one of these lists, so each item object is written once, and
        // its neighbours in the list are its siblings.
        for (const QList<int> &under : children) {
            for (qsizetype k = 0; k < under.size(); ++k) {
                const int i = under.at(k);
                const OutlineItem &entry = outline.at(i);
                QByteArray object = "<< /Title " + literal(entry.title) + " /Parent "
                    + ref(parent[i] < 0 ? outlineRoot : item(parent[i])) + firstLast(children.at(i));
                if (k > 0)
                    object += " /Prev " + ref(item(under.at(k - 1)));
                // Comparing addresses tells the top list from the others; with `loop` its last
                // item gets the first as /Next, and a lone item gets itself.
                if (k + 1 < under.size())
                    object += " /Next " + ref(item(under.at(k + 1)));
                else if (loop && &under == &children.at(count))
                    object += " /Next " + ref(item(under.first()));
                const Link &to = entry.to;
                if (to.target >= 0) {
                    switch (to.kind) {
                    case Kind::Named:
                    case Kind::NamedDictionary:
                        object += " /Dest " + literal(to.name);
                        break;
                    case Kind::OldNamed:
                        object += " /Dest /" + to.name.toLatin1();
                        break;
                    case Kind::GoTo:
                        object += " /A << /S /GoTo /D " + literal(to.name) + " >>";
                        break;
                    // The kinds without a name get the explicit page and place.
                    default:
                        object += " /Dest " + destination(to);
                        break;
                    }
                }
                objects[item(i)] = object + " >>";
            }
        }
    }

    QByteArray out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets(objects.size(), 0);
    for (qsizetype n = 1; n < objects.size(); ++n) {
        // Taken before the object is appended, so it points at its "n 0 obj"; object 1 starts at
        // byte 15, right after the two header lines.
        offsets[n] = out.size();
        out += QByteArray::number(n) + " 0 obj\n" + objects.at(n) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size()) + "\n0000000000 65535 f \n";
    // An entry must be exactly 20 bytes, as readers find it by multiplying; hence the ten padded
    // digits and the space before the newline: "0000000015 00000 n ".
    for (qsizetype n = 1; n < objects.size(); ++n)
        out += QByteArray::number(offsets.at(n)).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size()) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace velira
