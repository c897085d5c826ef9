/*
 * Builds a complete PDF 1.4 file in memory from a few page, outline and layout settings. Object
 * numbers are worked out first, because the pages, outline entries and pictures refer to one
 * another by number. The object bodies are then filled into a list indexed by that number, with
 * stream data encrypted on the way when a password is set. Last, the list is written out while
 * byte offsets are noted for the cross-reference table. The output has no random part, so equal
 * settings give equal bytes.
 */
#include "test_pdf.h"

#include <QCryptographicHash>

#include <array>

namespace velira {
namespace {

// These 32 bytes do two jobs: they fill short passwords up to full length, and they are the plain
// text that is encrypted to make the /U entry.
const QByteArray passwordPadding
    = QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");

// RC4 is its own inverse, so the same call encrypts and decrypts. The output is as long as the
// input. The key must not be empty, because its size is used as a divisor below.
QByteArray rc4(const QByteArray &key, const QByteArray &data)
{
    std::array<unsigned char, 256> s {};
    for (int i = 0; i < 256; ++i) {
        s[i] = static_cast<unsigned char>(i);
    }
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data.size(), Qt::Uninitialized);
    for (qsizetype n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[n] = static_cast<char>(data[n] ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return out;
}

QByteArray md5(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

// The result is 32 bytes for any password: "abc" is followed by the first 29 padding bytes, an
// empty password gives the padding itself, and a longer one is cut.
QByteArray padded(const QByteArray &password)
{
    return (password + passwordPadding).left(32);
}

QByteArray literal(const QString &text)
{
    // Backslashes must be doubled first; done last, that step would also double the ones put in
    // front of the parentheses. For example a(b becomes (a\(b).
    QByteArray out = text.toLatin1();
    out.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return '(' + out + ')';
}

// The standard security handler, revision 2 (40-bit RC4).
struct Encryption
{
    QByteArray owner;
    QByteArray user;
    QByteArray key;
    // Used twice, and both uses must agree: as a signed number in /P and as four bytes, lowest
    // first, in the key hash. Here -44 is 0xFFFFFFD4, hashed as D4 FF FF FF.
    qint32 permissions = -44;

    // The order matters: the file key hashes the owner entry, and the user entry is encrypted with
    // the file key. A reader repeats the same steps from the typed password and compares its
    // result with /U.
    Encryption(const QByteArray &userPassword, const QByteArray &fileId)
    {
        const QByteArray ownerKey = md5(padded(userPassword + "-owner")).left(5);
        owner = rc4(ownerKey, padded(userPassword));
        QByteArray input = padded(userPassword) + owner;
        for (int shift = 0; shift < 32; shift += 8) {
            input.append(static_cast<char>((quint32(permissions) >> shift) & 0xFF));
        }
        input += fileId;
        key = md5(input).left(5);
        user = rc4(key, passwordPadding);
    }

    // Gives each encrypted stream its own key: the 5-byte file key, three bytes of the object
    // number, lowest first, and two zero bytes for generation 0. Object 258 adds 02 01 00 00 00.
    // The hash is cut to 10 bytes, the file key length plus five.
    QByteArray objectKey(int number) const
    {
        QByteArray input = key;
        input.append(static_cast<char>(number & 0xFF));
        input.append(static_cast<char>((number >> 8) & 0xFF));
        input.append(static_cast<char>((number >> 16) & 0xFF));
        input.append('\0').append('\0');
        return md5(input).left(10);
    }
};

} // namespace

TestPdf TestPdf::numbered(int count)
{
    TestPdf pdf;
    for (int page = 1; page <= count; ++page) {
        pdf.pages.append({ QStringLiteral("Pagina %1").arg(page),
                           QStringLiteral("Texto corrido de exemplo para a leitura."),
                           QStringLiteral("Mais uma linha de texto nesta pagina.") });
    }
    return pdf;
}

// Expects page indexes in the outline to lie within the page list, as they are turned into object
// numbers unchecked.
QByteArray TestPdf::bytes() const
{
    const QByteArray fileId = md5("velira-test-pdf" + QByteArray::number(pages.size()));
    const bool encrypted = !userPassword.isEmpty();
    // Constructed for plain documents too, but its values are then left out of the file.
    const Encryption encryption(encrypted ? userPassword : QByteArray("-"), fileId);

    // Object numbers: 1 catalog, 2 page tree, 3 font, 4 outline root,
    // then per page its page and content objects, then the outline entries,
    // then the encryption dictionary.
    const int firstPage = 5;
    // With 3 pages, 2 outline entries and pictures on, pages are objects 5, 7 and 9, their
    // contents 6, 8 and 10, the entries 11 and 12, the pictures 13 to 15, and the encryption
    // dictionary 16.
    const int firstEntry = firstPage + 2 * int(pages.size());
    const int firstPicture = firstEntry + int(outline.size());
    const int encryptObject = firstPicture + (pictureSide > 0 ? int(pages.size()) : 0);
    const auto pageObject = [&](int page) { return firstPage + 2 * page; };

    // Sized one short of the encryption dictionary's number, so that appending it later puts it at
    // exactly that index. Slot 0 stays empty and is skipped when writing.
    QList<QByteArray> objects(encryptObject); // index = object number
    QByteArray kids;
    for (int page = 0; page < pages.size(); ++page) {
        kids += QByteArray::number(pageObject(page)) + " 0 R ";
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R"
        + QByteArray(outline.isEmpty() ? "" : " /Outlines 4 0 R /PageMode /UseOutlines") + " >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    // Object 4 is filled even without an outline, so the numbers after it do not shift.
    if (outline.isEmpty()) {
        objects[4] = "<< /Type /Outlines /Count 0 >>";
    } else {
        objects[4] = "<< /Type /Outlines /First " + QByteArray::number(firstEntry) + " 0 R /Last "
            + QByteArray::number(firstEntry + outline.size() - 1) + " 0 R /Count "
            + QByteArray::number(outline.size()) + " >>";
    }
    const QByteArray size = QByteArray::number(width) + ' ' + QByteArray::number(height);
    for (int page = 0; page < pages.size(); ++page) {
        const int number = pageObject(page);
        const QByteArray box
            = landscape.contains(page) ? QByteArray::number(height) + ' ' + QByteArray::number(width) : size;
        objects[number] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + box + "] /Rotate "
            + QByteArray::number(rotate) + " /Resources << /Font << /F1 3 0 R >>"
            + (pictureSide > 0 ? " /XObject << /Im1 " + QByteArray::number(firstPicture + page) + " 0 R >>"
                               : QByteArray())
            + " >> /Contents " + QByteArray::number(number + 1) + " 0 R >>";
        QByteArray content;
        if (pictureSide > 0) {
            // A PDF image fills a unit square, which this matrix stretches to the page size. The q
            // and Q pair keeps the scaling away from the text, which is drawn afterwards and so
            // lies on top.
            content
                += "q " + size.split(' ').first() + " 0 0 " + size.split(' ').last() + " 0 0 cm /Im1 Do Q\n";
        }
        const QStringList &lines = pages.at(page);
        // An odd line goes to the left column: 5 lines split into 3 and 2.
        const qsizetype left = columns == 2 ? (lines.size() + 1) / 2 : lines.size();
        // The first baseline is 96 points below the top, at 696 for a height of 792, and T* moves
        // down 22 points after each line.
        content += "BT /F1 18 Tf 22 TL 72 " + QByteArray::number(height - 96) + " Td\n";
        for (const QString &line : lines.mid(0, left)) {
            content += literal(line) + " Tj T*\n";
        }
        content += "ET\n";
        if (left < lines.size()) {
            content += "BT /F1 18 Tf 22 TL " + QByteArray::number(width / 2 + 18) + ' '
                + QByteArray::number(height - 96) + " Td\n";
            for (const QString &line : lines.mid(left)) {
                content += literal(line) + " Tj T*\n";
            }
            content += "ET\n";
        }
        if (encrypted) {
            // The key belongs to the object holding the stream, which is the content object and
            // not the page.
            content = rc4(encryption.objectKey(number + 1), content);
        }
        objects[number + 1]
            = "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    }
    for (int i = 0; i < outline.size(); ++i) {
        const int number = firstEntry + i;
        QByteArray entry = "<< /Title " + literal(outline.at(i).title) + " /Parent 4 0 R";
        if (i > 0) {
            entry += " /Prev " + QByteArray::number(number - 1) + " 0 R";
        }
        if (i + 1 < outline.size()) {
            entry += " /Next " + QByteArray::number(number + 1) + " 0 R";
        }
        // The destination is the top left corner of the page; the final 0 leaves the reader's zoom
        // unchanged.
        if (outline.at(i).page >= 0) {
            entry += " /Dest [" + QByteArray::number(pageObject(outline.at(i).page)) + " 0 R /XYZ 0 "
                + QByteArray::number(height) + " 0]";
        }
        objects[number] = entry + " >>";
    }
    for (int page = 0; pictureSide > 0 && page < pages.size(); ++page) {
        // A cheap generator of noise, the same for every run.
        QByteArray pixels(qsizetype(pictureSide) * pictureSide * 3, Qt::Uninitialized);
        // The seed differs from page to page, so the pictures do too. This kind of generator needs
        // a nonzero state, since zero would only produce zeros.
        quint32 state = 2463534242u + quint32(page);
        for (char &byte : pixels) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = static_cast<char>(state & 0xFF);
        }
        const int number = firstPicture + page;
        if (encrypted) {
            pixels = rc4(encryption.objectKey(number), pixels);
        }
        objects[number] = "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(pictureSide)
            + " /Height " + QByteArray::number(pictureSide)
            + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " + QByteArray::number(pixels.size())
            + " >>\nstream\n" + pixels + "\nendstream";
    }
    if (encrypted) {
        objects.append("<< /Filter /Standard /V 1 /R 2 /O <" + encryption.owner.toHex() + "> /U <"
                       + encryption.user.toHex() + "> /P " + QByteArray::number(encryption.permissions)
                       + " >>");
    }

    QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets(objects.size(), 0);
    for (int number = 1; number < objects.size(); ++number) {
        // Taken before the object is written, so it points at the object's number, as the table
        // requires.
        offsets[number] = out.size();
        out += QByteArray::number(number) + " 0 obj\n" + objects.at(number) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size()) + "\n0000000000 65535 f \n";
    for (int number = 1; number < objects.size(); ++number) {
        // Table entries have a fixed width of 20 bytes, including the space before the newline, so
        // readers can jump straight to one. Offset 523 is written as 0000000523.
        out += QByteArray::number(offsets.at(number)).rightJustified(10, '0') + " 00000 n \n";
    }
    // The identifier must be the one hashed into the file key, or the right password would be
    // refused.
    out += "trailer\n<< /Size " + QByteArray::number(objects.size()) + " /Root 1 0 R /ID [<" + fileId.toHex()
        + "> <" + fileId.toHex() + ">]";
    if (encrypted) {
        out += " /Encrypt " + QByteArray::number(objects.size() - 1) + " 0 R";
    }
    out += " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace velira
