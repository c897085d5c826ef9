// Decoding of the service's answers into records, without a network.
#include "service/assistant_reply.h"
#include "service/catalog_payload.h"
#include "service/payload_decoding.h"
#include "service/service_errors.h"
#include "service/settings.h"

#include <QTest>

using namespace velira;

// Feeds literal JSON and raw response bodies to the decoders and compares the records, or the
// errors, that come out. A body passes through decodePayload, which checks its bytes, trims it,
// parses it and picks a message from the status; the resulting Json then goes to the fromJson
// functions and the list and catalog readers. Most tests start at that second step with Json
// parsed directly, while hostileNesting runs both. Wrong shapes and bad bytes raise DecodingError,
// unreadable JSON a PremiumApiException. The tests share no state.
Q_DECLARE_METATYPE(velira::Json)

namespace {
// Skips decodePayload on purpose, so that the tests using it look at record decoding alone,
// without the checks on bytes, status and surrounding space.
Json parse(const char *text)
{
    return Json::parse(text);
}
} // namespace

class TestDecoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textForm_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << Json("abc") << "abc";
        QTest::newRow("integer") << parse("42") << "42";
        QTest::newRow("negative") << parse("-7") << "-7";
        // The largest unsigned 64-bit number. A signed integer can't hold it and a double would
        // round it to ...616, so the exact digits show that neither was used on the way.
        QTest::newRow("big unsigned") << parse("18446744073709551615") << "18446744073709551615";
        QTest::newRow("decimal") << parse("39.9") << "39.9";
        // A decimal stays a decimal: the text is "12.0", not "12", unlike the integer rows above.
        QTest::newRow("decimal whole") << parse("12.0") << "12.0";
        QTest::newRow("true") << parse("true") << "true";
        QTest::newRow("false") << parse("false") << "false";
        // Arrays come out as compact JSON, with no space after the comma and with their texts
        // still quoted, whereas a text on its own loses its quotes.
        QTest::newRow("array") << parse("[1,\"a\"]") << R"([1,"a"])";
        // Nesting this deep is not written out but cut to a short mark, which hostileNesting
        // expects again for an id and a suggestion.
        QTest::newRow("deep array") << Json::parse(std::string(2000, '[') + std::string(2000, ']')) << "[…]";
        QTest::newRow("accents") << Json("Ficção é bom") << QString::fromUtf8("Ficção é bom");
    }
    void textForm()
    {
        QFETCH(Json, value);
        QFETCH(QString, text);
        QCOMPARE(jsonText(value), text);
    }

    // Where the value is understood, the fallback is the opposite of the expected answer, so a
    // decoder that merely returned the fallback would fail.
    void lenientBool_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes mixed case, spaces") << Json("  YeS ") << false << true;
        QTest::newRow("ON") << Json("ON") << false << true;
        QTest::newRow("number 1") << parse("1") << false << true;
        // Any number other than zero counts as true. Cutting 0.5 to an integer first would make it
        // 0 and give the wrong answer.
        QTest::newRow("number 0.5") << parse("0.5") << false << true;
        QTest::newRow("number -1") << parse("-1") << false << true;
        QTest::newRow("text off") << Json("off") << true << false;
        QTest::newRow("text 0") << Json("0") << true << false;
        QTest::newRow("number 0") << parse("0") << true << false;
        QTest::newRow("number 0.0") << parse("0.0") << true << false;
        QTest::newRow("boolean false") << parse("false") << true << false;
        // A word outside the known ones is neither true nor false. It runs with both fallbacks to
        // show that the answer really is the fallback.
        QTest::newRow("sim -> fallback true") << Json("sim") << true << true;
        QTest::newRow("sim -> fallback false") << Json("sim") << false << false;
        QTest::newRow("empty -> fallback") << Json("") << true << true;
        QTest::newRow("null -> fallback") << Json(nullptr) << true << true;
        QTest::newRow("object -> fallback") << parse(R"({"a":1})") << true << true;
    }
    void lenientBool()
    {
        QFETCH(Json, value);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        QCOMPARE(jsonBool(value, fallback), expected);
    }

    // Each row gives only the fields it is about; the other columns hold what a book gets when a
    // field is missing: an empty id, both flags false and a price of 0.
    void book_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("pdfAvailable");
        QTest::addColumn<double>("price");
        QTest::newRow("item_id number") << QByteArray(R"({"item_id":17})") << "17" << false << false << 0.0;
        // A null id counts as missing and lets item_id step in, so the book doesn't end up with an
        // empty id.
        QTest::newRow("id null, item_id text")
            << QByteArray(R"({"id":null,"item_id":"a9"})") << "a9" << false << false << 0.0;
        QTest::newRow("no id at all") << QByteArray(R"({"title":"x"})") << "" << false << false << 0.0;
        // One of the two flags is enough: an explicit false in available does not overrule active.
        QTest::newRow("available false, active 1")
            << QByteArray(R"({"available":false,"active":1})") << "" << true << false << 0.0;
        QTest::newRow("active true") << QByteArray(R"({"active":true})") << "" << true << false << 0.0;
        // The number 1 counts under active but not under available, so the two fields can't share
        // one reading rule.
        QTest::newRow("available 1 is not true")
            << QByteArray(R"({"available":1})") << "" << false << false << 0.0;
        QTest::newRow("available text true")
            << QByteArray(R"({"available":"true"})") << "" << false << false << 0.0;
        QTest::newRow("active text 1") << QByteArray(R"({"active":"1"})") << "" << false << false << 0.0;
        QTest::newRow("pdf text 1") << QByteArray(R"({"pdf_available":"1"})") << "" << false << false << 0.0;
        QTest::newRow("pdf number 1") << QByteArray(R"({"pdf_available":1})") << "" << false << true << 0.0;
        QTest::newRow("pdf true") << QByteArray(R"({"pdf_available":true})") << "" << false << true << 0.0;
        // Only the number 1 or true counts, strictly.
        for (const char *value : { "2", "0.5", "\"1\"", "\"true\"", "-1" }) {
            // These flags are stricter than jsonBool, which takes 0.5 and -1 as true. Here they
            // leave the book unavailable, as do 2 and the quoted forms.
            QTest::addRow("active %s", value)
                << QByteArray(R"({"active":)") + value + '}' << "" << false << false << 0.0;
            QTest::addRow("pdf_available %s", value)
                << QByteArray(R"({"pdf_available":)") + value + '}' << "" << false << false << 0.0;
        }
        QTest::newRow("price number") << QByteArray(R"({"price":39.9})") << "" << false << false << 39.9;
        QTest::newRow("price text") << QByteArray(R"({"price":"49.90"})") << "" << false << false << 49.9;
        QTest::newRow("price spaced") << QByteArray(R"({"price":"  12 "})") << "" << false << false << 12.0;
        // A text that is not a number from end to end gives 0; it is not read as far as the comma,
        // which would make 12.
        QTest::newRow("price comma") << QByteArray(R"({"price":"12,50"})") << "" << false << false << 0.0;
        QTest::newRow("price currency") << QByteArray(R"({"price":"R$ 12"})") << "" << false << false << 0.0;
        QTest::newRow("price exponent")
            << QByteArray(R"({"price":"1.5e2"})") << "" << false << false << 150.0;
        // Too large for a double, whose range ends near 1.8e308. The price falls to 0, so no
        // infinity gets into a book.
        QTest::newRow("price infinite") << QByteArray(R"({"price":"1e999"})") << "" << false << false << 0.0;
        // Common number readers accept this word as infinity, so being readable as a number is not
        // enough; the value must also be finite.
        QTest::newRow("price inf word") << QByteArray(R"({"price":"inf"})") << "" << false << false << 0.0;
        // A flag is not a price: true must not turn into 1.
        QTest::newRow("price boolean") << QByteArray(R"({"price":true})") << "" << false << false << 0.0;
        QTest::newRow("price empty") << QByteArray(R"({"price":""})") << "" << false << false << 0.0;
    }
    void book()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, id);
        QFETCH(bool, available);
        QFETCH(bool, pdfAvailable);
        QFETCH(double, price);
        const PremiumBook book = PremiumBook::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(book.id, id);
        QCOMPARE(book.available, available);
        QCOMPARE(book.pdfAvailable, pdfAvailable);
        // QCOMPARE allows doubles a tiny relative difference, which suits 39.9 and 49.9. Against
        // an expected 0 that margin vanishes, so the refused prices must be exactly 0.
        QCOMPARE(book.price, price);
    }

    void bookDefaults()
    {
        const PremiumBook book = PremiumBook::fromJson(parse(R"({"title":"Só o título"})"));
        QCOMPARE(book.title, QString::fromUtf8("Só o título"));
        QCOMPARE(book.category, QStringLiteral("VELIRA"));
        QCOMPARE(book.author, houseAuthorName());
        // Without this, the comparison above would also pass if both names were empty.
        QVERIFY(!book.author.isEmpty());
        QCOMPARE(book.price, 0.0);
        QVERIFY(!book.available);
        QVERIFY(!book.pdfAvailable);
        QVERIFY(book.cover.isEmpty() && book.amazon.isEmpty() && book.amazonAlt.isEmpty()
                && book.checkoutUrl.isEmpty() && book.id.isEmpty());

        // A present empty text keeps its emptiness; nothing is trimmed.
        const PremiumBook empty
            = PremiumBook::fromJson(parse(R"({"category":"","author":" A ","title":" T "})"));
        // QString compares null and empty as equal, so this shows that the default category was
        // not put in, not which of the two kinds the text is.
        QCOMPARE(empty.category, QString());
        QCOMPARE(empty.author, QStringLiteral(" A "));
        QCOMPARE(empty.title, QStringLiteral(" T "));
    }

    void order()
    {
        // With no reference of its own, the order takes the external one. The amount comes as text
        // and is read as a number, and the missing title gets the default.
        const ReaderOrder fromExternal = ReaderOrder::fromJson(parse(
            R"({"external_reference":"MP-1","amount":"59.80","status":"paid","created_at":"2024-05-31"})"));
        QCOMPARE(fromExternal.reference, QStringLiteral("MP-1"));
        QCOMPARE(fromExternal.title, QStringLiteral("Pedido VELIRA"));
        QCOMPARE(fromExternal.amount, 59.8);
        QCOMPARE(fromExternal.status, QStringLiteral("paid"));
        QCOMPARE(fromExternal.createdAt, QStringLiteral("2024-05-31"));

        // When both references are present, the order's own wins, even as a number that first has
        // to become text. An empty title is kept, and only a missing one is replaced.
        const ReaderOrder both
            = ReaderOrder::fromJson(parse(R"({"reference":7,"external_reference":"x","title":""})"));
        QCOMPARE(both.reference, QStringLiteral("7"));
        QCOMPARE(both.title, QString());
    }

    void config()
    {
        QCOMPARE(ReaderAppConfig::fromJson(Json::object()), ReaderAppConfig());
        // Purchases are on unless the service clearly says otherwise: a missing field or an
        // unknown word such as "maybe" leaves them on, and "no" turns them off.
        QVERIFY(ReaderAppConfig().purchasesEnabled);

        const auto maybe = ReaderAppConfig::fromJson(parse(R"({"purchases_enabled":"maybe"})"));
        QVERIFY(maybe.purchasesEnabled);
        const auto no = ReaderAppConfig::fromJson(parse(R"({"purchases_enabled":"no"})"));
        QVERIFY(!no.purchasesEnabled);

        // The notice loses its surrounding spaces and line breaks, unlike a book's title, which
        // keeps them. The flags follow the lenient rule, so "yes" and 1 both count, and the build
        // number becomes text.
        const auto notice = ReaderAppConfig::fromJson(parse(
            R"({"notice_enabled":"yes","notice":"  \n Nova coleção \t\n","maintenance":1,"minimum_build":14})"));
        QCOMPARE(notice.notice, QStringLiteral("Nova coleção"));
        QVERIFY(notice.noticeEnabled);
        QVERIFY(notice.maintenance);
        QCOMPARE(notice.minimumBuild, QStringLiteral("14"));
        QVERIFY(notice != ReaderAppConfig());
        // Equal configurations must hash alike, or a hash container would treat them as different
        // keys.
        QCOMPARE(qHash(ReaderAppConfig::fromJson(Json::object())), qHash(ReaderAppConfig()));
    }

    void lists()
    {
        // Entries that are not objects are dropped one by one and the rest keep their order: of
        // the six here, the first and the last remain.
        const BookList books = bookList(parse(R"({"books":[{"id":1},5,"x",null,[1],{"id":2}]})"));
        QCOMPARE(books.size(), 2);
        QCOMPARE(books[0].id, QStringLiteral("1"));
        QCOMPARE(books[1].id, QStringLiteral("2"));

        QVERIFY(bookList(parse(R"({"books":null})")).isEmpty());
        QVERIFY(bookList(Json::object()).isEmpty());
        QVERIFY(orderList(Json::object()).isEmpty());
        // A missing or null list is simply empty, but a value of another type is an error, so a
        // malformed answer can't pass for an empty catalog.
        QVERIFY_THROWS_EXCEPTION(DecodingError, bookList(parse(R"({"books":{"id":1}})")));
        QVERIFY_THROWS_EXCEPTION(DecodingError, orderList(parse(R"({"orders":"none"})")));
    }

    void catalog()
    {
        // An object without books or config is a valid answer: it gives no books and the default
        // configuration.
        const PremiumCatalogPayload empty = catalogFromPayload(Json::object());
        QVERIFY(empty.books.isEmpty());
        QCOMPARE(empty.config, ReaderAppConfig());

        const PremiumCatalogPayload full
            = catalogFromPayload(parse(R"({"books":[{"id":"a"}],"config":{"maintenance":true}})"));
        QCOMPARE(full.books.size(), 1);
        QVERIFY(full.config.maintenance);

        // A bad configuration fails the whole call, books included.
        QVERIFY_THROWS_EXCEPTION(DecodingError,
                                 catalogFromPayload(parse(R"({"books":[{"id":"a"}],"config":[1]})")));
    }

    void assistantSuggestions_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("suggestions");
        QTest::newRow("text, empty, number")
            << QByteArray(R"({"suggestions":["Um","",3]})") << QStringList { "Um", "3" };
        // Nulls and empty texts are left out without disturbing the order, but false is a value
        // like any other and shows up as its text.
        QTest::newRow("null entries skipped in order")
            << QByteArray(R"({"suggestions":[null,"A",null,"","B",false]})")
            << QStringList { "A", "B", "false" };
        QTest::newRow("only nulls") << QByteArray(R"({"suggestions":[null,null]})") << QStringList {};
        // Only an empty text is dropped; spaces around a suggestion stay, and there is no trimming
        // of the list to a few entries.
        QTest::newRow("spaces kept, list not cut") << QByteArray(R"({"suggestions":[" a ","b","c","d","e"]})")
                                                   << QStringList { " a ", "b", "c", "d", "e" };
        QTest::newRow("null list") << QByteArray(R"({"suggestions":null})") << QStringList {};
    }
    void assistantSuggestions()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, suggestions);
        QCOMPARE(AssistantReply::fromJson(parse(answer.constData())).suggestions, suggestions);
    }

    void assistantReply()
    {
        const AssistantReply reply
            = AssistantReply::fromJson(parse(R"({"reply":"Oi","suggestions":["Um","",3]})"));
        QCOMPARE(reply.reply, QStringLiteral("Oi"));
        QCOMPARE(reply.disclosure, QStringLiteral("Resposta automática do Assistente Virtual VELIRA."));
        QCOMPARE(reply.sessionId, QString());

        const AssistantReply empty = AssistantReply::fromJson(Json::object());
        QVERIFY(empty.reply.isEmpty() && empty.suggestions.isEmpty());
        QCOMPARE(empty.disclosure, AssistantReply::defaultDisclosure());
        // As with books and orders, a text where a list belongs is an error, while a null list is
        // taken as empty.
        QVERIFY_THROWS_EXCEPTION(DecodingError, AssistantReply::fromJson(parse(R"({"suggestions":"x"})")));
    }

    void payload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected"); // JSON, or "!" + message for a PremiumApiException
        // The leading "!" tells the test to expect an exception. No JSON text can start with it,
        // so it can't be confused with an expected value.
        const QByteArray unavailable = QStringLiteral("!O serviço de acesso VELIRA está temporariamente "
                                                      "indisponível. Tente novamente em alguns minutos.")
                                           .toUtf8();
        const QByteArray redirected = QStringLiteral("!O endereço de acesso VELIRA foi redirecionado. "
                                                     "Tente novamente em alguns minutos.")
                                          .toUtf8();
        QTest::newRow("object") << 200 << QByteArray(R"( {"a":1} )") << QByteArray(R"({"a":1})");
        // Valid JSON that is not an object becomes an empty object, so the readers that follow can
        // look up their fields and find none.
        QTest::newRow("array") << 200 << QByteArray("[1,2]") << QByteArray("{}");
        QTest::newRow("null") << 200 << QByteArray("null") << QByteArray("{}");
        QTest::newRow("text") << 200 << QByteArray(R"("x")") << QByteArray("{}");
        QTest::newRow("blank") << 200 << QByteArray(" \r\n\t ") << QByteArray("{}");
        // An empty body gives an empty object even with status 500: the status picks a message
        // only once a body has failed to parse.
        QTest::newRow("empty") << 500 << QByteArray() << QByteArray("{}");
        // JSON itself allows just space, tab, carriage return and line feed around a value, so
        // these wider spaces have to be removed before parsing.
        QTest::newRow("unicode spaces around")
            << 200 << QByteArray("\xc2\xa0{\"a\":1}\xe3\x80\x80") << QByteArray(R"({"a":1})");
        QTest::newRow("byte order mark")
            << 200 << QByteArray("\xef\xbb\xbf{\"a\":1}") << QByteArray(R"({"a":1})");
        QTest::newRow("html 200") << 200 << QByteArray("<html>oops</html>") << unavailable;
        // For a body that is not JSON, 301, 302, 307 and 308 give the redirect message. 303 is not
        // among them and gets the general one, like 200 and 500.
        QTest::newRow("html 302") << 302 << QByteArray("<html>moved</html>") << redirected;
        QTest::newRow("html 301") << 301 << QByteArray("<a>") << redirected;
        QTest::newRow("html 307") << 307 << QByteArray("<a>") << redirected;
        QTest::newRow("html 308") << 308 << QByteArray("<a>") << redirected;
        QTest::newRow("html 303") << 303 << QByteArray("<a>") << unavailable;
        QTest::newRow("html 500") << 500 << QByteArray("<a>") << unavailable;
        QTest::newRow("truncated json") << 200 << QByteArray(R"({"a":)") << unavailable;
        // The object must be the whole body; a complete object followed by anything but space is
        // refused.
        QTest::newRow("json then garbage") << 200 << QByteArray(R"({"a":1} x)") << unavailable;
        // A bare number too large to hold spoils the whole body, while the same kind of number
        // inside a text only sets that book's price to 0.
        QTest::newRow("number overflow") << 200 << QByteArray(R"({"price":99999e9999})") << unavailable;
        // The length is given because a plain literal would end at the nul: seven characters of
        // JSON and the nul make 8. The nul does not count as space to be trimmed.
        QTest::newRow("nul inside") << 200 << QByteArray("{\"a\":1}\0", 8) << unavailable;
    }
    void payload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        if (expected.startsWith('!')) {
            try {
                decodePayload(status, body);
                QFAIL("no exception");
            } catch (const PremiumApiException &e) {
                // The expected text is compared without its marker, and the exception must also
                // carry the status that came with the body.
                QCOMPARE(e.message(), QString::fromUtf8(expected.mid(1)));
                QCOMPARE(e.statusCode(), status);
            }
        } else {
            const Json decoded = decodePayload(status, body);
            // Compares values, not text, so spacing and the order of keys make no difference; the
            // dump is there for the failure message.
            QVERIFY2(decoded == Json::parse(expected.toStdString()), decoded.dump().c_str());
        }
    }

    void notUtf8_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("latin-1") << QByteArray("{\"t\":\"Fic\xe7\xe3o\"}");
        QTest::newRow("overlong slash") << QByteArray("{\"t\":\"\xc0\xaf\"}");
        QTest::newRow("surrogate") << QByteArray("{\"t\":\"\xed\xa0\x80\"}");
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80");
        // The JSON is complete before the broken sequence starts, so the check has to run to the
        // last byte and notice a character that is cut short.
        QTest::newRow("cut sequence at end") << QByteArray("{}\xe2\x82");
    }
    void notUtf8()
    {
        QFETCH(QByteArray, body);
        // Asks the check itself first, so a failure tells whether the bytes were misjudged or
        // decodePayload reported them wrongly.
        QVERIFY(!isValidUtf8(body));
        // Not a PremiumApiException: the body never reached the JSON reader.
        try {
            decodePayload(200, body);
            QFAIL("no exception");
        } catch (const PremiumApiException &) {
            QFAIL("wrong kind of error");
        } catch (const DecodingError &e) {
            QVERIFY(!e.text().isEmpty());
        }
    }

    void hostileNesting()
    {
        // A million levels of nesting in places the decoders read as text
        // or flags must neither overflow the stack nor fail the records.
        const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
        const QByteArray catalog = QByteArray::fromStdString(
            R"({"books":[{"id":)" + deep + R"(}],"config":{"maintenance":)" + deep + "}}");
        // Goes through decodePayload too, so the parser has to survive the depth as well as the
        // decoders.
        const PremiumCatalogPayload decoded = catalogFromPayload(decodePayload(200, catalog));
        QCOMPARE(decoded.books.constFirst().id, QStringLiteral("[…]"));
        // A nested array is no flag, so maintenance takes its fallback, which is false.
        QVERIFY(!decoded.config.maintenance);

        // The outer bracket is the list itself and the deep array is its single entry, so exactly
        // one suggestion comes out.
        const QByteArray assistant = QByteArray::fromStdString(R"({"suggestions":[)" + deep + "]}");
        const AssistantReply reply = AssistantReply::fromJson(decodePayload(200, assistant));
        QCOMPARE(reply.suggestions, QStringList({ QStringLiteral("[…]") }));
    }

    void errorTextRule_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Falhou."
                               << "Falhou.";
        QTest::newRow("prefix") << "Exception: Falhou."
                                << "Falhou.";
        // Only the first "Exception: " goes and the second stays. The last row shows that it need
        // not stand at the start: "Erro Exception: x" becomes "Erro x".
        QTest::newRow("twice") << "Exception: a Exception: b"
                               << "a Exception: b";
        QTest::newRow("inside") << "Erro Exception: x"
                                << "Erro x";
    }
    void errorTextRule()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        QCOMPARE(errorText(PremiumApiException(raw, 400)), shown);
        // The same rule must hold whether the error comes as an object or as an exception pointer,
        // and for a plain standard exception as well as for the service's own.
        QCOMPARE(errorText(std::make_exception_ptr(ServiceFailure(raw))), shown);
        QCOMPARE(errorText(std::make_exception_ptr(std::runtime_error(raw.toStdString()))), shown);
    }

    void settings()
    {
        QCOMPARE(wwwServiceSite(QStringLiteral("https://velira.com.br")),
                 QStringLiteral("https://www.velira.com.br"));
        // The prefix goes in right after the scheme whatever the host is, a numeric address
        // included, and the port stays in place.
        QCOMPARE(wwwServiceSite(QStringLiteral("https://127.0.0.1:8443")),
                 QStringLiteral("https://www.127.0.0.1:8443"));
        QVERIFY(serviceSite().startsWith(QStringLiteral("https://")));
        // With no slash at the end, a path that starts with one can be appended without doubling
        // it.
        QVERIFY(!serviceSite().endsWith(u'/'));
    }
};

// Decoding needs no window, so the guiless main is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestDecoding)
#include "test_decoding.moc"
