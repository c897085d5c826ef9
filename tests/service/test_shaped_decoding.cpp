// Answers read in the shape their decoders read: what is dropped while
// parsing, that the records come out as from a whole parse, and the bound
// on the entries of a list.
#include "service/assistant_reply.h"
#include "service/catalog_payload.h"
#include "service/payload_decoding.h"
#include "service/service_errors.h"

#include <QTest>

#include <functional>

using namespace velira;

namespace {

// Rows of answer bodies go through decodePayload with the shape that belongs to a decoder, and the
// result is judged as JSON, as records or as a refusal. The Decoder value of a row picks the shape
// in shapeOf and the reading function in decoded, so a new value needs a case in both. For the
// comparison of records, decoded runs twice on one body, once with the decoder's shape and once
// with JsonShape::whole(), and flattens records or failure to text. The limit rows read the
// records directly and take a TooLargeError as the expected end of a refused body.
enum class Decoder { Catalog, Library, Orders, Assistant, Refusal };

// Joins the fields in a fixed order, so two books compare as one text. A field left out here would
// go unchecked in sameRecords. Seventeen significant digits tell two different doubles apart, so
// even the smallest change in a price shows.
QString bookText(const PremiumBook &b)
{
    return QStringList{b.id, b.title, b.category, b.cover, QString::number(b.available), b.amazon, b.amazonAlt,
                       QString::number(b.price, 'g', 17), b.checkoutUrl, QString::number(b.pdfAvailable),
                       b.author}
        .join(u'|');
}

// Works like bookText for the app's settings: a new member of ReaderAppConfig has to be added
// here, or a shape that drops it goes unnoticed.
QString configText(const ReaderAppConfig &c)
{
    return QStringList{QString::number(c.maintenance), QString::number(c.noticeEnabled), c.notice,
                       QString::number(c.updatesEnabled), c.minimumVersion, c.minimumBuild, c.updateUrl,
                       QString::number(c.purchasesEnabled)}
        .join(u'|');
}

// Refusal leaves the switch and takes the return below it, which also gives the function a result
// on each path. Without a default label, a compiler that checks enum switches can point at a
// missing case.
const JsonShape &shapeOf(Decoder decoder)
{
    switch (decoder) {
    case Decoder::Catalog:
        return catalogShape();
    case Decoder::Library:
        return bookListShape();
    case Decoder::Orders:
        return orderListShape();
    case Decoder::Assistant:
        return AssistantReply::shape();
    case Decoder::Refusal:
        break;
    }
    return refusalShape();
}

// Everything a decoder gives for a body, or the kind and text of its
// failure, as one text to compare.
QString decoded(Decoder decoder, const QByteArray &body, const JsonShape &shape)
{
    QStringList out;
    // Each reading function finishes before its first record is added to `out`, so a failure
    // stands alone in the text and not behind half a list. The prefix names the kind of exception:
    // the same message thrown as another kind still counts as a difference.
    try {
        const Json payload = decodePayload(200, body, shape);
        switch (decoder) {
        case Decoder::Catalog: {
            const PremiumCatalogPayload catalog = catalogFromPayload(payload);
            for (const PremiumBook &book : catalog.books)
                out << bookText(book);
            // The settings are added even when there are no books, so a catalog that decodes never
            // gives an empty text.
            out << configText(catalog.config);
            break;
        }
        case Decoder::Library:
            for (const PremiumBook &book : bookList(payload))
                out << bookText(book);
            break;
        case Decoder::Orders:
            for (const ReaderOrder &o : orderList(payload))
                out << QStringList{o.reference, o.title, QString::number(o.amount, 'g', 17), o.status, o.createdAt}
                           .join(u'|');
            break;
        case Decoder::Assistant: {
            const AssistantReply reply = AssistantReply::fromJson(payload);
            // Three fields come first and each suggestion follows on its own line. Even with all
            // of them blank the joined text holds two line breaks, so it isn't empty.
            out << reply.reply << reply.sessionId << reply.disclosure << reply.suggestions;
            break;
        }
        case Decoder::Refusal:
            // A null pointer means the answer has no message. The fixed text sets that apart from
            // a message that is there but blank.
            if (const Json *message = refusalMessage(payload))
                out << jsonText(*message);
            else
                out << QStringLiteral("(no message)");
            break;
        }
    } catch (const DecodingError &e) {
        out << QStringLiteral("DecodingError: ") + e.text();
    } catch (const PremiumApiException &e) {
        out << QStringLiteral("PremiumApiException: ") + e.message();
    }
    return out.join(u'\n');
}

// Builds a list of equal entries between two ends: head "[", entry "{}", count 3 and tail "]" give
// "[{},{},{}]". A count of 0 gives head and tail alone.
QByteArray repeated(const QByteArray &head, const QByteArray &entry, std::size_t count, const QByteArray &tail)
{
    QByteArray text = head;
    // Room for one comma per entry is one more than needed, as the first entry has none: the
    // example above reserves 1 + 3 * 3 + 1 = 11 bytes for a text of 10. The loop then appends
    // without growing the buffer.
    text.reserve(head.size() + qsizetype(count) * (entry.size() + 1) + tail.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += entry;
    }
    return text + tail;
}

// Values of every kind, to put under keys nobody reads and under keys that are read.
const QByteArray everyKind
    = R"({"n":null,"t":true,"f":false,"i":-7,"u":18446744073709551615,"d":39.90,"s":"Ficção",)"
      R"("a":[1,"x",{"k":[{}]},[]],"o":{"z":1,"a":{"b":[null]}},"e":{},"l":[]})";

} // namespace

// Lets Decoder be a column type of the data tables. The macro specializes a Qt template, so it has
// to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Decoder)

class TestShapedDecoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a shape keeps of an answer: the members its decoder reads, the
    // entries of the kind it reads; a member of the wrong kind stays, empty.
    void kept_data()
    {
        QTest::addColumn<Decoder>("decoder");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("kept");
        // One unknown key sits at the top, one in a book and one in the config. `message` goes
        // too: the refusal shape keeps it, the catalog's doesn't.
        QTest::newRow("unknown keys dropped at every level")
            << Decoder::Catalog
            << QByteArray(R"({"x":)" + everyKind + R"(,"books":[{"id":1,"y":)" + everyKind
                          + R"(}],"config":{"notice":"a","y":[{}]},"message":"m"})")
            << QByteArray(R"({"books":[{"id":1}],"config":{"notice":"a"}})");
        QTest::newRow("read keys kept whole, whatever their kind")
            << Decoder::Library << QByteArray(R"({"books":[{"title":)" + everyKind + "}]}")
            << QByteArray(R"({"books":[{"title":)" + everyKind + "}]}");
        // Only the object standing directly in the list is an entry. The one with id 9 lies a list
        // deeper and must not be lifted out of it, so one of six entries is left.
        QTest::newRow("entries of the wrong kind dropped")
            << Decoder::Library << QByteArray(R"({"books":[1,"x",null,[{"id":9}],{"id":2},true]})")
            << QByteArray(R"({"books":[{"id":2}]})");
        // The empty list still has the wrong kind, so the decoder meets the same mismatch as after
        // a whole parse. Dropping the member would make it look absent instead.
        QTest::newRow("a list where an object belongs stays, empty")
            << Decoder::Catalog << QByteArray(R"({"config":[{"maintenance":true}]})")
            << QByteArray(R"({"config":[]})");
        QTest::newRow("an object where a list belongs stays, empty")
            << Decoder::Orders << QByteArray(R"({"orders":{"a":[1,2]}})") << QByteArray(R"({"orders":{}})");
        // A text has no entries to drop, and `reply` is a read key, so its object stays whole
        // although the decoder may want a text there.
        QTest::newRow("a text where a list belongs stays")
            << Decoder::Assistant << QByteArray(R"({"suggestions":"x","reply":{"a":1}})")
            << QByteArray(R"({"suggestions":"x","reply":{"a":1}})");
        // Entries of `suggestions` are kept whatever their kind, unlike those of `books`, where
        // only objects stay.
        QTest::newRow("every suggestion kept") << Decoder::Assistant
                                              << QByteArray(R"({"suggestions":[null,1,[2],{"a":3}],"books":[]})")
                                              << QByteArray(R"({"suggestions":[null,1,[2],{"a":3}]})");
        // The second list replaces the first and isn't appended to it, and within the entry id 3
        // replaces id 2. A filter that had already kept id 1 must let go of it.
        QTest::newRow("the last of two equal keys")
            << Decoder::Library << QByteArray(R"({"books":[{"id":1}],"books":[{"id":2,"id":3}]})")
            << QByteArray(R"({"books":[{"id":3}]})");
        QTest::newRow("refusal keeps its message alone")
            << Decoder::Refusal << QByteArray(R"({"books":[{}],"message":{"a":[1]}})")
            << QByteArray(R"({"message":{"a":[1]}})");
        // A list at the top comes out as an empty object. The `books` inside it must not be taken
        // for a member of the answer.
        QTest::newRow("not an object") << Decoder::Catalog << QByteArray(R"([{"books":[]}])") << QByteArray("{}");
    }
    void kept()
    {
        QFETCH(Decoder, decoder);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, kept);
        const Json payload = decodePayload(200, body, shapeOf(decoder));
        // Both sides are written by the same dump, so spacing and the way a number is spelled in a
        // row, such as 39.90, make no difference.
        QCOMPARE(QByteArray::fromStdString(payload.dump()), QByteArray::fromStdString(Json::parse(kept).dump()));
    }

    // Whatever an answer holds, its decoder gives the same records, or the
    // same failure, from the shaped parse as from the whole one.
    void sameRecords_data()
    {
        QTest::addColumn<Decoder>("decoder");
        QTest::addColumn<QByteArray>("body");
        // Carries both `id` and `item_id`, both `available` and `active`, and a price given as
        // text. A shape that lacks one of these keys can so change the record the decoder builds.
        const QByteArray fullBook
            = R"({"id":"b1","item_id":"i","title":"Dom Casmurro","category":"Clássicos","cover":"https://c/1.jpg",)"
              R"("available":false,"active":1,"amazon":"https://a","amazon_alt":"https://b","price":"49.90",)"
              R"("checkout_url":"https://k","pdf_available":true,"author":"Machado","z":)"
            + everyKind + "}";
        // The flags come as text and as a number, and the texts have blanks around them, so the
        // decoder's conversions run on what the shape kept.
        const QByteArray fullConfig
            = R"({"maintenance":"yes","notice_enabled":1,"notice":"  Aviso \n","updates_enabled":"on",)"
              R"("minimum_version":" 2.0 ","minimum_build":14,"update_url":"https://u","purchases_enabled":"no",)"
              R"("z":)"
            + everyKind + "}";
        // Valid JSON, 5000 lists deep. One row puts it under the read keys `id` and `notice` and
        // under the unknown `q` and `x`, so that both keeping and dropping have to cope with the
        // depth.
        const QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
        const struct
        {
            const char *name;
            Decoder decoder;
            QByteArray body;
        } rows[] = {
            {"catalog, every key and unknown ones", Decoder::Catalog,
             R"({"x":)" + everyKind + R"(,"books":[)" + fullBook + R"(,{},{"item_id":17,"title":[1,{"b":2,"a":1}]},)"
                 R"(5,null],"config":)" + fullConfig + "}"},
            {"catalog, no config", Decoder::Catalog, R"({"books":[{"id":1}],"y":[{}, {}]})"},
            {"catalog, null books and config", Decoder::Catalog, R"({"books":null,"config":null,"x":)" + everyKind + "}"},
            {"catalog, books of the wrong kind", Decoder::Catalog, R"({"books":{"id":1},"config":{}})"},
            {"catalog, books a text", Decoder::Catalog, R"({"books":"none"})"},
            {"catalog, config of the wrong kind", Decoder::Catalog, R"({"books":[{"id":"a"}],"config":[1]})"},
            {"catalog, config a number", Decoder::Catalog, R"({"config":7})"},
            {"catalog, nesting under read and unknown keys", Decoder::Catalog,
             R"({"books":[{"id":)" + deep + R"(,"q":)" + deep + R"(}],"x":)" + deep + R"(,"config":{"notice":)"
                 + deep + "}}"},
            {"catalog, not json after dropped part", Decoder::Catalog, R"({"x":[{"a":1}],"books":[}]})"},
            {"catalog, not an object", Decoder::Catalog, R"([{"books":[{"id":1}]}])"},
            {"library, books and unknown keys", Decoder::Library,
             R"({"books":[)" + fullBook + R"(,[],"x",{"id":null,"item_id":"a9"}],"orders":[{}],"z":)" + everyKind + "}"},
            {"library, books of the wrong kind", Decoder::Library, R"({"books":true})"},
            {"orders, every key and unknown ones", Decoder::Orders,
             R"({"orders":[{"reference":7,"external_reference":"x","title":"","amount":"59.80","status":"paid",)"
             R"("created_at":"2024-05-31","z":)" + everyKind + R"(},{"external_reference":"MP-1"},1],"books":[{}]})"},
            {"orders of the wrong kind", Decoder::Orders, R"({"orders":"none"})"},
            {"assistant, every key and unknown ones", Decoder::Assistant,
             R"({"reply":"Oi","session_id":12,"disclosure":"D","suggestions":[null,"A","",3,false,[1],{"a":2}],"x":)"
                 + everyKind + "}"},
            {"assistant, suggestions of the wrong kind", Decoder::Assistant, R"({"suggestions":{"a":1}})"},
            {"assistant, nothing read", Decoder::Assistant, R"({"x":[{}],"books":[]})"},
            {"refusal message a number", Decoder::Refusal, R"({"message":7,"books":[{}]})"},
            {"refusal without message", Decoder::Refusal, R"({"error":"x"})"},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.decoder << row.body;
    }
    void sameRecords()
    {
        QFETCH(Decoder, decoder);
        QFETCH(QByteArray, body);
        // The whole parse is the reference. No expected records are written down, so a row proves
        // only that the shape changes nothing, not that the decoder is right.
        const QString whole = decoded(decoder, body, JsonShape::whole());
        QCOMPARE(decoded(decoder, body, shapeOf(decoder)), whole);
        // Two empty texts would be equal and prove nothing. A new row must therefore give at least
        // one record or a failure.
        QVERIFY(!whole.isEmpty());
    }

    // A list may keep `listEntryLimit` entries; one more refuses the answer
    // as too large. Entries dropped while parsing don't count.
    void entryLimit_data()
    {
        QTest::addColumn<Decoder>("decoder");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("records"); // -1: refused
        const std::size_t limit = listEntryLimit;
        // This row and the next fix the edge from both sides: 131072 entries are kept, 131073 are
        // refused.
        QTest::newRow("books at the limit") << Decoder::Library << repeated(R"({"books":[)", "{}", limit, "]}")
                                            << qsizetype(limit);
        QTest::newRow("books one over") << Decoder::Library << repeated(R"({"books":[)", "{}", limit + 1, "]}")
                                        << qsizetype(-1);
        QTest::newRow("catalog one over") << Decoder::Catalog
                                          << repeated(R"({"config":{},"books":[)", "{}", limit + 1, "]}")
                                          << qsizetype(-1);
        QTest::newRow("orders one over") << Decoder::Orders << repeated(R"({"orders":[)", "{}", limit + 1, "]}")
                                         << qsizetype(-1);
        // Plain numbers are enough here, as suggestions of other kinds are kept and counted too.
        QTest::newRow("suggestions one over")
            << Decoder::Assistant << repeated(R"({"suggestions":[)", "1", limit + 1, "]}") << qsizetype(-1);
        // The tail adds one object after 262144 empty lists. Counting entries before their kind is
        // checked would refuse this body; counting the kept ones gives 1.
        QTest::newRow("entries of the wrong kind, twice the limit")
            << Decoder::Library << repeated(R"({"books":[)", "[]", 2 * limit, R"(,{}]})") << qsizetype(1);
        QTest::newRow("objects under an unknown key, twice the limit")
            << Decoder::Library << repeated(R"({"x":[)", "{}", 2 * limit, R"(],"books":[{}]})") << qsizetype(1);
    }
    void entryLimit()
    {
        QFETCH(Decoder, decoder);
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, records);
        // The rows are built from the constant and would move along with it, so its value is
        // pinned here.
        QCOMPARE(listEntryLimit, std::size_t(131072));
        try {
            // Status 201 differs from the usual 200, so the check in the handler shows that the
            // error carries the status passed in.
            const Json payload = decodePayload(201, body, shapeOf(decoder));
            // A row that should have been refused ends here. The choice below relies on it:
            // Assistant has only a refused row, and an accepted one would fall through to
            // orderList and need a branch of its own.
            QVERIFY(records >= 0);
            const qsizetype count = decoder == Decoder::Catalog ? catalogFromPayload(payload).books.size()
                : decoder == Decoder::Library                   ? bookList(payload).size()
                                                                : orderList(payload).size();
            QCOMPARE(count, records);
        } catch (const TooLargeError &e) {
            // A refusal is right only for rows marked -1; a row that expects records fails here
            // instead of passing unnoticed.
            QCOMPARE(records, qsizetype(-1));
            QCOMPARE(e.statusCode(), 201);
        }
    }
};

QTEST_GUILESS_MAIN(TestShapedDecoding)
#include "test_shaped_decoding.moc"
