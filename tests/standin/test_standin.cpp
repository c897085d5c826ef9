#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QtTest>

#include "standin_launcher.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The action parameter in the query picks the operation, and the tests append it to this path.
constexpr const char *kMain = "/api/premium-mobile.php";
// Both accounts must exist in the sample data. The tests count on this reader having at least five
// released books, 105 and 1150 among them, and on the newcomer having none after a reset.
constexpr const char *kReader = "leitora@velira.com.br";
constexpr const char *kReaderCode = "velira123";
constexpr const char *kNewcomer = "novo@velira.com.br";
constexpr const char *kNewcomerCode = "acesso2024";
// The same text is expected whether the token is absent, made up or already logged out.
constexpr const char *kExpired = "Sessão expirada. Entre novamente.";

// One HTTP reply, cut down to what the tests compare. A default value stands for a request that
// got no reply, so a status check fails on it in the ordinary way.
struct Answer
{
    int status = 0; // 0: no answer at all
    std::string body;
    std::string type;

    // With exceptions off, a body that is not JSON gives a discarded value. is_object() is false
    // on it, but value() and at() throw on anything that is not an object.
    json object() const { return json::parse(body, nullptr, false); }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase() first and
// cleanupTestCase() last. A slot whose name ends in _data fills the table for the test of the same
// name, which then runs once for each row.
class StandinTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void loginRefusals_data();
    void loginRefusals();
    void sessionLifecycle();
    void readGuards_data();
    void readGuards();
    void readServesPdf_data();
    void readServesPdf();
    void catalogCoversEveryCardState();
    void adminSwitchesConfig_data();
    void adminSwitchesConfig();
    void adminGrantShowsInLibrary();
    void adminNeedsItsKey();
    void assetsStayInside_data();
    void assetsStayInside();
    void coversAndPages_data();
    void coversAndPages();
    void assistantConversation();
    void assistantRecommendsFromCatalog_data();
    void assistantRecommendsFromCatalog();
    void contactFlagIsCounted();
    void logsHoldNoSecrets();

private:
    Answer get(const std::string &path, const std::string &token = {});
    Answer post(const std::string &path, const std::string &body, const std::string &token = {});
    std::string login(const char *email, const char *code);
    Answer askAssistant(const QString &question);
    std::pair<int, QString> admin(const QStringList &command);
    bool resetService();
    json catalog(const std::string &token = {});

    // Runs the server and knows its folders; the certificate path and the port below are read from
    // it after the start.
    StandinLauncher m_standin;
    QString m_caFile;
    int m_port = 0;
    // A pointer because the client can only be made once the port is known, and has to go before
    // the server is stopped.
    std::unique_ptr<httplib::SSLClient> m_client;
    // Tokens from login(), and the one sessionLifecycle() gets by itself. They are kept for
    // logsHoldNoSecrets(), so a test that logs in some other way has to add its token here.
    std::vector<std::string> m_tokens;
};

// The assets are laid out before the start, and the client is built afterwards from the
// certificate and port the launcher reports. If a check fails here, Qt Test does not run the
// tests.
void StandinTest::initTestCase()
{
    const QDir folder(m_standin.folder());
    // An assets folder of our own, with a secret beside it that must stay out of reach.
    QVERIFY(folder.mkpath("assets/covers"));
    // assetsStayInside() decodes the served picture and expects these same 40 x 60 pixels, so the
    // two change together.
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(folder.filePath("assets/covers/sample.png")));
    // Three files to be refused for different reasons: one lies outside the assets folder, one is
    // not a picture, one is hidden. They share the same words, which assetsStayInside() looks for
    // in each answer.
    for (const QString &name : { QStringLiteral("secret.txt"), QStringLiteral("assets/covers/notes.txt"),
                                 QStringLiteral("assets/.hidden.png") }) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("top secret");
    }
    // The link has a picture's name and stands in a served folder, so its path alone looks right;
    // only following it shows that it leads outside.
    QVERIFY(QFile::link(folder.filePath("secret.txt"), folder.filePath("assets/covers/leak.png")));

    QVERIFY(m_standin.start({ "--data", VELIRA_STANDIN_DATA_DIR, "--assets", folder.filePath("assets") }));
    m_caFile = m_standin.caCertificatePath();
    QVERIFY(QFile::exists(m_caFile));
    m_port = m_standin.port();

    m_client = std::make_unique<httplib::SSLClient>("127.0.0.1", m_port);
    // Only a certificate backed by this authority is accepted. With any other the handshake fails
    // and the answer's status stays 0.
    m_client->set_ca_cert_path(m_caFile.toStdString());
    m_client->enable_server_certificate_verification(true);
    // In seconds. A read that waits longer ends without a result, which also shows as status 0.
    m_client->set_read_timeout(60);
}

void StandinTest::cleanupTestCase()
{
    // The client goes first, so that it holds no connection to a server that is being stopped.
    m_client.reset();
    QVERIFY(m_standin.stop());
    // Checked only after the stop, because the file has to be there while the server runs:
    // adminNeedsItsKey() and logsHoldNoSecrets() read the key from it.
    QVERIFY2(!QFile::exists(QDir(m_standin.stateFolder()).filePath("admin.json")),
             "the admin file outlived the server");
}

// An empty token sends no Authorization header at all, which is how a visitor without a session
// asks.
Answer StandinTest::get(const std::string &path, const std::string &token)
{
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    const auto result = m_client->Get(path, headers);
    // The result is false when no response arrived, as after a refused connection or a timeout,
    // and must not be dereferenced then.
    if (!result)
        return {};
    return { result->status, result->body, result->get_header_value("Content-Type") };
}

// The body goes out as it is, always labelled as JSON, so the refusal tests can send broken text
// through here too.
Answer StandinTest::post(const std::string &path, const std::string &body, const std::string &token)
{
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    const auto result = m_client->Post(path, headers, body, "application/json; charset=utf-8");
    if (!result)
        return {};
    return { result->status, result->body, result->get_header_value("Content-Type") };
}

// Returns the new session's token, or an empty string if the login failed in whatever way. Callers
// have to check for that, since get() and post() take an empty token for a visitor.
std::string StandinTest::login(const char *email, const char *code)
{
    const json body { { "email", email },
                      { "access_code", code },
                      { "device_name", "Dispositivo VELIRA" },
                      { "platform", "windows" },
                      { "app_version", "0.7.1+13" } };
    const Answer answer = post(std::string(kMain) + "?action=login", body.dump());
    const json object = answer.object();
    // The order counts: value() throws on anything but an object, so is_object() must be asked
    // first. A missing token reads as null, which is not a string.
    if (answer.status != 200 || !object.is_object() || !object.value("token", json()).is_string())
        return {};
    m_tokens.push_back(object.at("token").get<std::string>());
    return m_tokens.back();
}

// Sends no session_id, unlike the lambda in assistantConversation(), which carries one
// conversation over several questions.
Answer StandinTest::askAssistant(const QString &question)
{
    return post(
        "/api/author-assistant.php",
        json { { "message", question.toStdString() }, { "email", "visitante@velira.com.br" } }.dump());
}

// Gives the exit code and the printed output of a command: 0 when it was carried out, 1 when it
// was refused, as for an unknown reader. The output serves as the failure message in the tests.
std::pair<int, QString> StandinTest::admin(const QStringList &command)
{
    const StandinLauncher::AdminResult result = m_standin.admin(command);
    return { result.exitCode, result.output };
}

// Tests that depend on grants, switches or flags start from the sample data.
bool StandinTest::resetService()
{
    // The result has to be checked, or a test would go on with whatever the previous one left
    // behind.
    return admin({ "reset" }).first == 0;
}

// Without a token this is the visitor's view; with one, the books released to that reader are
// marked available.
json StandinTest::catalog(const std::string &token)
{
    return get(std::string(kMain) + "?action=catalog", token).object();
}

// An empty message accepts any text that is not empty. A wrong code and an unknown address must
// give the same status and wording, so the reply does not tell which addresses have an account.
void StandinTest::loginRefusals_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // 400 is for a body that is not a JSON object; 422 is for an object with a field that is
    // missing, blank or of the wrong type.
    QTest::newRow("not json") << QByteArray("{email:") << 400 << QString();
    QTest::newRow("json array") << QByteArray(R"(["leitora@velira.com.br"])") << 400 << QString();
    QTest::newRow("e-mail as number")
        << QByteArray(R"({"email": 5, "access_code": "x"})") << 422 << QString();
    QTest::newRow("no code") << QByteArray(R"({"email": "leitora@velira.com.br"})") << 422 << QString();
    QTest::newRow("blank code") << QByteArray(R"({"email": "leitora@velira.com.br", "access_code": "  "})")
                                << 422 << QString();
    QTest::newRow("wrong code") << QByteArray(
        R"({"email": "leitora@velira.com.br", "access_code": "velira124"})")
                                << 401 << QStringLiteral("E-mail ou código de acesso inválido.");
    QTest::newRow("unknown reader") << QByteArray(
        R"({"email": "ninguem@velira.com.br", "access_code": "velira123"})")
                                    << 401 << QStringLiteral("E-mail ou código de acesso inválido.");
}

void StandinTest::loginRefusals()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, message);

    const Answer answer = post(std::string(kMain) + "?action=login", body.toStdString());
    QCOMPARE(answer.status, status);
    const json object = answer.object();
    QVERIFY(object.is_object());
    QVERIFY(!object.contains("token"));
    QVERIFY(object.value("message", json()).is_string());
    // This relies on the string check before it, because get<std::string>() throws on any other
    // type.
    QVERIFY(!object.at("message").get<std::string>().empty());
    if (!message.isEmpty())
        QCOMPARE(QString::fromStdString(object.at("message").get<std::string>()), message);
}

// Opens two sessions for one reader, uses and ends the first, then expects the first to be refused
// everywhere and the second to go on working.
void StandinTest::sessionLifecycle()
{
    // Spaces around the address and another case still name the same reader.
    const json body { { "email", " Leitora@Velira.com.br " }, { "access_code", kReaderCode } };
    // Posted directly because login() returns only the token, and here the rest of the reply is
    // checked as well.
    const Answer first = post(std::string(kMain) + "?action=login", body.dump());
    QCOMPARE(first.status, 200);
    const std::string token = first.object().value("token", "");
    m_tokens.push_back(token);
    // 64 lower-case hex digits, that is 32 bytes written out. The made-up token in readGuards()
    // has the same form, so it is refused for being unknown and not for its shape.
    QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(QString::fromStdString(token)).hasMatch());
    // The reply gives the address trimmed and in lower case, not as it was typed.
    QCOMPARE(first.object().value("email", ""), std::string(kReader));

    const std::string other = login(kReader, kReaderCode);
    QVERIFY(!other.empty());
    QVERIFY(other != token);

    const Answer profile = get(std::string(kMain) + "?action=profile", token);
    QCOMPARE(profile.status, 200);
    QCOMPARE(profile.object().value("email", ""), std::string(kReader));
    QVERIFY(!profile.object().value("name", "").empty());
    QCOMPARE(get(std::string(kMain) + "?action=library", token).status, 200);
    QCOMPARE(get(std::string(kMain) + "?action=orders", token).status, 200);

    const Answer logout = post(std::string(kMain) + "?action=logout", "{}", token);
    QCOMPARE(logout.status, 200);
    QCOMPARE(logout.object(), json({ { "ok", true } }));

    for (const char *action : { "profile", "library", "orders" }) {
        const Answer refused = get(std::string(kMain) + "?action=" + action, token);
        QCOMPARE(refused.status, 401);
        QCOMPARE(refused.object().value("message", ""), std::string(kExpired));
    }
    // Logging out twice is not a success: the second time the token is already unknown.
    QCOMPARE(post(std::string(kMain) + "?action=logout", "{}", token).status, 401);
    // Only the session that logged out ends.
    QCOMPARE(get(std::string(kMain) + "?action=profile", other).status, 200);
}

// 401 means no valid session, 403 a reader without a right to the book, 404 a right to a book that
// has no file yet, and 400 a format that is not offered. An unknown book gets 403, just like one
// the reader does not have.
void StandinTest::readGuards_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("status");

    QTest::newRow("no session") << ""
                                << "105"
                                << "pdf" << 401;
    QTest::newRow("made-up token") << "bogus"
                                   << "105"
                                   << "pdf" << 401;
    QTest::newRow("not in the library") << "reader"
                                        << "106"
                                        << "pdf" << 403;
    QTest::newRow("bought, not released") << "reader"
                                          << "120"
                                          << "pdf" << 403;
    QTest::newRow("unknown book") << "reader"
                                  << "9999"
                                  << "pdf" << 403;
    QTest::newRow("another reader's book") << "newcomer"
                                           << "105"
                                           << "pdf" << 403;
    QTest::newRow("released, no PDF yet") << "reader"
                                          << "104"
                                          << "pdf" << 404;
    QTest::newRow("other format") << "reader"
                                  << "105"
                                  << "epub" << 400;
}

void StandinTest::readGuards()
{
    // Done for each row, so that a grant from another test cannot turn an expected 403 into a 200.
    QVERIFY(resetService());
    QFETCH(QString, who);
    QFETCH(QString, book);
    QFETCH(QString, format);
    QFETCH(int, status);

    std::string token;
    if (who == "bogus")
        token = std::string(64, 'a');
    else if (who == "reader")
        token = login(kReader, kReaderCode);
    else if (who == "newcomer")
        token = login(kNewcomer, kNewcomerCode);
    // A failed login gives an empty token as well. Without this check the request would go out as
    // a visitor's, and the row would fail with a misleading 401.
    QVERIFY(who.isEmpty() || !token.empty());

    const Answer answer = get(std::string(kMain) + "?action=read&book=" + book.toStdString()
                                  + "&format=" + format.toStdString(),
                              token);
    QCOMPARE(answer.status, status);
    // The same address serves a PDF on success, so the type is what tells a refusal from a book.
    QVERIFY(answer.type.starts_with("application/json"));
    QVERIFY(!answer.object().value("message", "").empty());
    if (status == 401)
        QCOMPARE(answer.object().value("message", ""), std::string(kExpired));
}

// The page counts are exact and belong to the sample data. The second book is known by item_id
// instead of id, and the book parameter has to find it all the same.
void StandinTest::readServesPdf_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("pages");

    QTest::newRow("the long one") << "105" << 300;
    QTest::newRow("identified by item_id") << "1150" << 64;
}

void StandinTest::readServesPdf()
{
    QVERIFY(resetService());
    QFETCH(QString, book);
    QFETCH(int, pages);

    const std::string token = login(kReader, kReaderCode);
    QVERIFY(!token.empty());
    const Answer answer
        = get(std::string(kMain) + "?action=read&book=" + book.toStdString() + "&format=pdf", token);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.type, std::string("application/pdf"));
    QVERIFY(answer.body.starts_with("%PDF-"));
    // A rough floor that a file of blank or missing pages should not reach: over 1000 bytes a page
    // on average, so more than 300,000 for the 300 pages of book 105.
    QVERIFY(answer.body.size() > static_cast<std::size_t>(pages) * 1000);

    const QString file = QDir(m_standin.folder()).filePath("read-" + book + ".pdf");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(answer.body.data(), static_cast<qint64>(answer.body.size()));
    // Closing writes out what is still buffered; otherwise the document loaded below could be cut
    // short.
    out.close();
    QPdfDocument document;
    QCOMPARE(document.load(file), QPdfDocument::Error::None);
    QCOMPARE(document.pageCount(), pages);
}

// Looks for at least one sample book for each way a card can appear, then compares a reader's
// catalogue with her library.
void StandinTest::catalogCoversEveryCardState()
{
    QVERIFY(resetService());
    const json visitor = catalog();
    QVERIFY(visitor.value("books", json()).is_array());
    // Refers into `visitor`, which has to stay alive and unchanged as long as the lambdas below
    // use it.
    const json &books = visitor.at("books");
    QVERIFY(books.size() >= 24);

    const json config = visitor.value("config", json());
    for (const char *key : { "maintenance", "notice_enabled", "notice", "updates_enabled", "minimum_version",
                             "minimum_build", "update_url", "purchases_enabled" })
        QVERIFY2(config.contains(key), key);

    // A missing key and a value that is not a string both read as empty. Where the difference
    // counts, as for a book with an empty cover, the check asks contains() too.
    auto text = [](const json &book, const char *key) {
        return book.contains(key) && book.at(key).is_string() ? book.at(key).get<std::string>()
                                                              : std::string();
    };
    auto any = [&](auto predicate) { return std::any_of(books.begin(), books.end(), predicate); };
    // Drawn covers are full addresses with this run's port, while repository covers are paths from
    // the site's root; the checks below tell them apart by that.
    const std::string site = "https://127.0.0.1:" + std::to_string(m_port) + "/";

    QVERIFY2(
        any([&](const json &b) { return !text(b, "checkout_url").empty() && !text(b, "amazon").empty(); }),
        "here and at Amazon");
    QVERIFY2(any([&](const json &b) {
                 return !text(b, "checkout_url").empty() && text(b, "amazon").empty()
                     && text(b, "amazon_alt").empty();
             }),
             "here only");
    QVERIFY2(any([&](const json &b) {
                 return text(b, "checkout_url").empty() && text(b, "amazon").empty()
                     && !text(b, "amazon_alt").empty();
             }),
             "Amazon only through amazon_alt");
    QVERIFY2(any([&](const json &b) { return b.contains("cover") && text(b, "cover").empty(); }), "no cover");
    // A missing pdf_available counts as true here, so only an explicit false will do.
    QVERIFY2(any([&](const json &b) { return b.value("pdf_available", true) == false; }), "no PDF yet");
    // size() counts UTF-8 bytes, so an accented letter counts as two.
    QVERIFY2(any([&](const json &b) { return text(b, "title").size() > 80; }), "a long title");
    QVERIFY2(any([&](const json &b) { return !b.contains("author"); }), "the house author");
    QVERIFY2(any([&](const json &b) { return text(b, "cover").starts_with(site + "capas/"); }),
             "a drawn cover");
    QVERIFY2(any([&](const json &b) { return text(b, "cover").starts_with("/assets/covers/"); }),
             "a repository cover");
    QVERIFY2(!any([&](const json &b) { return b.value("available", false); }),
             "nothing is released to a visitor");

    // The failing cover: a relative path that the site does not have.
    const bool failingCover = any([&](const json &b) {
        // Candidates are fetched one by one until the first 404. The test of the text comes first,
        // so full addresses are not requested.
        const std::string cover = text(b, "cover");
        return cover.starts_with("/assets/") && get(cover).status == 404;
    });
    QVERIFY(failingCover);

    // A reader sees the books of her library as released, and only those.
    const std::string token = login(kReader, kReaderCode);
    const json library = get(std::string(kMain) + "?action=library", token).object();
    // Holds ids as JSON text, in which the number 1150 and the string "1150" differ, so both sides
    // have to be built the same way. Library books that are not released yet stay out.
    std::set<std::string> released;
    for (const auto &book : library.at("books"))
        if (book.value("available", false))
            released.insert(book.contains("id") ? book.at("id").dump() : book.at("item_id").dump());
    QVERIFY(released.size() >= 5);
    const json readerCatalog = catalog(token);
    for (const auto &book : readerCatalog.at("books")) {
        const std::string id = book.contains("id") ? book.at("id").dump() : book.at("item_id").dump();
        // Works both ways for each book in the catalogue: a released one must be marked, and any
        // other must not be.
        QCOMPARE(book.value("available", false), released.contains(id));
    }
}

// One command and one config key a row. The notice command has two rows because it must both set
// the text and turn the notice on.
void StandinTest::adminSwitchesConfig_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // JSON text of the expected value

    QTest::newRow("maintenance on") << QStringList { "maintenance", "on" } << "maintenance"
                                    << "true";
    QTest::newRow("purchases off") << QStringList { "purchases", "off" } << "purchases_enabled"
                                   << "false";
    QTest::newRow("notice shown") << QStringList { "notice", "Manutenção às 22h" } << "notice_enabled"
                                  << "true";
    QTest::newRow("notice text") << QStringList { "notice", "Manutenção às 22h" } << "notice"
                                 << "\"Manutenção às 22h\"";
}

void StandinTest::adminSwitchesConfig()
{
    QVERIFY(resetService());
    QFETCH(QStringList, command);
    QFETCH(QString, key);
    QFETCH(QString, value);

    // Parsed so that the type counts too: true has to be a JSON boolean, not the text "true".
    const json expected = json::parse(value.toStdString());
    // If the key already had the expected value, the row would pass without the command doing
    // anything.
    QVERIFY(catalog().at("config").at(key.toStdString()) != expected);
    const auto [code, output] = admin(command);
    QVERIFY2(code == 0, qPrintable(output));
    QCOMPARE(catalog().at("config").at(key.toStdString()), expected);
    // Also shows that a reset undoes the switch, which the tests that begin with one depend on.
    QVERIFY(resetService());
    QVERIFY(catalog().at("config").at(key.toStdString()) != expected);
}

// Uses one session from start to end: a grant and its withdrawal must take effect for a reader who
// is already logged in.
void StandinTest::adminGrantShowsInLibrary()
{
    QVERIFY(resetService());
    const std::string token = login(kNewcomer, kNewcomerCode);
    QVERIFY(!token.empty());
    const std::string library = std::string(kMain) + "?action=library";
    const std::string read = std::string(kMain) + "?action=read&book=106&format=pdf";
    QCOMPARE(get(library, token).object(), json({ { "books", json::array() } }));
    QCOMPARE(get(read, token).status, 403);

    // Not const, because std::tie() below puts the result of the second command into the same two
    // names.
    auto [code, output] = admin({ "grant", kNewcomer, "106" });
    QVERIFY2(code == 0, qPrintable(output));
    const json granted = get(library, token).object();
    QCOMPARE(granted.at("books").size(), std::size_t(1));
    QCOMPARE(granted.at("books")[0].value("id", ""), std::string("106"));
    QCOMPARE(granted.at("books")[0].value("available", false), true);
    const Answer pdf = get(read, token);
    QCOMPARE(pdf.status, 200);
    QVERIFY(pdf.body.starts_with("%PDF-"));

    std::tie(code, output) = admin({ "revoke", kNewcomer, "106" });
    QVERIFY2(code == 0, qPrintable(output));
    QCOMPARE(get(library, token).object(), json({ { "books", json::array() } }));
    QCOMPARE(get(read, token).status, 403);

    // An unknown reader, an unknown book and a value that is neither on nor off must each be
    // reported by the exit code.
    QCOMPARE(admin({ "grant", "ninguem@velira.com.br", "106" }).first, 1);
    QCOMPARE(admin({ "grant", kNewcomer, "nao-existe" }).first, 1);
    QCOMPARE(admin({ "maintenance", "talvez" }).first, 1);
}

// Posts to the admin address directly instead of through the launcher, to show that the server
// itself asks for the key.
void StandinTest::adminNeedsItsKey()
{
    QVERIFY(resetService());
    QFile file(QDir(m_standin.stateFolder()).filePath("admin.json"));
    // Masks out the owner's bits, so what is left must be zero: group and others may neither read
    // nor write the key.
    QCOMPARE(file.permissions()
                 & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const json adminFile = json::parse(file.readAll().toStdString(), nullptr, false);
    QCOMPARE(adminFile.value("port", 0), m_port);
    const std::string key = adminFile.value("key", "");
    QVERIFY(!key.empty());

    const std::string command = R"({"command": ["maintenance", "on"]})";
    // Without a value no key header is sent at all. 0 stands for no reply, so that cannot pass for
    // a refusal.
    auto send = [&](const std::optional<std::string> &header) {
        httplib::Headers headers;
        if (header)
            headers.emplace("X-Standin-Admin-Key", *header);
        const auto result = m_client->Post("/_standin/admin", headers, command, "application/json");
        return result ? result->status : 0;
    };
    QCOMPARE(send(std::nullopt), 403);
    // The right length with the wrong content here, and the right content one character short
    // below: neither may be enough.
    QCOMPARE(send(std::string(key.size(), '0')), 403);
    QCOMPARE(send(key.substr(1)), 403);
    // The refused requests carried a valid command, so this shows that none of them was carried
    // out.
    QCOMPARE(catalog().at("config").at("maintenance"), json(false));
    // This one takes effect, so maintenance stays on until the next reset.
    QCOMPARE(send(key), 200);
    QCOMPARE(catalog().at("config").at("maintenance"), json(true));
}

// Whatever the reason for refusing, the answer is the 404 of a file that does not exist.
void StandinTest::assetsStayInside_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");

    QTest::newRow("a picture") << "/assets/covers/sample.png" << 200;
    QTest::newRow("dot-dot") << "/assets/../secret.txt" << 404;
    QTest::newRow("dot-dot deeper") << "/assets/covers/../../secret.txt" << 404;
    // %2e is a dot, %2f a slash and %5c a backslash, so these rows turn into dot-dot steps only
    // after decoding, and a check made before that would not see them.
    QTest::newRow("encoded dot-dot") << "/assets/%2e%2e/secret.txt" << 404;
    QTest::newRow("encoded slash") << "/assets/covers/..%2f..%2fsecret.txt" << 404;
    QTest::newRow("backslash") << "/assets/covers/..%5c..%5csecret.txt" << 404;
    // Without "/assets/" this leaves "/etc/passwd", an absolute path, which many joining functions
    // put in place of the folder instead of below it.
    QTest::newRow("absolute inside") << "/assets//etc/passwd" << 404;
    QTest::newRow("link leading out") << "/assets/covers/leak.png" << 404;
    QTest::newRow("hidden file") << "/assets/.hidden.png" << 404;
    QTest::newRow("not a picture") << "/assets/covers/notes.txt" << 404;
    QTest::newRow("a folder") << "/assets/covers" << 404;
}

void StandinTest::assetsStayInside()
{
    QFETCH(QString, path);
    QFETCH(int, status);

    const Answer answer = get(path.toStdString());
    QCOMPARE(answer.status, status);
    // Checked for each row, whatever its status. The first text is what initTestCase() wrote into
    // the forbidden files, the second is typical of /etc/passwd.
    QVERIFY(answer.body.find("top secret") == std::string::npos);
    QVERIFY(answer.body.find("root:") == std::string::npos);
    if (status == 200) {
        QCOMPARE(answer.type, std::string("image/png"));
        QCOMPARE(QImage::fromData(QByteArray::fromStdString(answer.body)).size(), QSize(40, 60));
    }
}

void StandinTest::coversAndPages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("type");

    QTest::newRow("drawn cover") << "/capas/110.png" << 200 << "image/png";
    QTest::newRow("drawn cover of item_id") << "/capas/1150.png" << 200 << "image/png";
    QTest::newRow("cover of no book") << "/capas/nenhum.png" << 404 << "";
    QTest::newRow("home") << "/" << 200 << "text/html";
    QTest::newRow("contact") << "/contato.html" << 200 << "text/html";
    QTest::newRow("privacy") << "/politica.html" << 200 << "text/html";
    QTest::newRow("club") << "/assinatura.html" << 200 << "text/html";
    QTest::newRow("showcase") << "/biblioteca-vitrine.html" << 200 << "text/html";
    QTest::newRow("no such page") << "/nada.html" << 404 << "";
}

void StandinTest::coversAndPages()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, type);

    const Answer answer = get(path.toStdString());
    QCOMPARE(answer.status, status);
    if (status != 200)
        return;
    // Only the beginning is compared, since a charset may follow, as in "text/html;
    // charset=utf-8".
    QVERIFY(QString::fromStdString(answer.type).startsWith(type));
    if (type == "image/png") {
        const QImage cover = QImage::fromData(QByteArray::fromStdString(answer.body));
        QCOMPARE(cover.size(), QSize(600, 900));
    } else {
        QVERIFY(answer.body.find("VELIRA") != std::string::npos);
    }
}

// An empty id opens a conversation, the id that comes back must be kept for the next question, and
// an id the server does not know is replaced by a new one instead of being refused.
void StandinTest::assistantConversation()
{
    const std::string path = "/api/author-assistant.php";
    auto ask = [&](const std::string &message, const std::string &session) {
        return post(path,
                    json { { "message", message },
                           { "email", "visitante@velira.com.br" },
                           { "name", "Leitor VELIRA" },
                           { "session_id", session } }
                        .dump());
    };

    const Answer first = ask("Quero organizar minhas FINANÇAS", "");
    QCOMPARE(first.status, 200);
    const json reply = first.object();
    QVERIFY(reply.value("reply", "").find("Finanças da Vida Simples") != std::string::npos);
    const std::string session = reply.value("session_id", "");
    QVERIFY(!session.empty());
    QVERIFY(reply.value("suggestions", json()).is_array());
    QVERIFY(!reply.at("suggestions").empty());
    QVERIFY(!reply.value("disclosure", "").empty());

    const json next = ask("Me recomende um livro", session).object();
    QCOMPARE(next.value("session_id", ""), session);
    QVERIFY(next.value("reply", "") != reply.value("reply", ""));

    const json fresh = ask("Boa noite", "conversa-que-nao-existe").object();
    QVERIFY(!fresh.value("session_id", "").empty());
    QVERIFY(fresh.value("session_id", "") != session);

    // As with the login, 400 is for a body that does not parse and 422 for a message that is blank
    // or not text.
    QCOMPARE(post(path, "{\"message\": ").status, 400);
    QCOMPARE(ask("   ", "").status, 422);
    QCOMPARE(post(path, R"({"message": ["lista"]})").status, 422);
}

// Rows with picks fix the titles and their order, so a change to the sample books can change what
// they must say. Rows without picks name a text that the reply must hold.
void StandinTest::assistantRecommendsFromCatalog_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("picks"); // titles, in the reply's order
    QTest::addColumn<QString>("category"); // what every pick's category holds
    QTest::addColumn<QString>("says"); // for the replies that are not picks

    const QString fallback = QStringLiteral("Ainda não sei responder a isso com segurança.");
    // Picked for both romance and memoirs, so this book's category has to contain both words.
    const QString longTitle = QStringLiteral("Memórias de uma Biblioteca Itinerante que Atravessou o Sertão "
                                             "em Busca de Leitores Esquecidos pelo Tempo");

    QTest::newRow("what suits me") << "qual livro combina comigo?"
                                   << QStringList { "Jardim das Horas Lentas", "Receitas para Dias Nublados",
                                                    "A Última Estação de Trem" }
                                   << QString() << QString();
    QTest::newRow("romance") << "me indique um romance"
                             << QStringList { "Jardim das Horas Lentas", "O Inventário das Pequenas Coisas",
                                              longTitle }
                             << "romance" << QString();
    QTest::newRow("poetry") << "tem algum livro de poesia?"
                            << QStringList { "Cadernos de Outono", "Poemas para Guardar no Bolso" }
                            << "poesia" << QString();
    QTest::newRow("suspense, upper case")
        << "QUERO UM SUSPENSE" << QStringList { "A Última Estação de Trem" } << "suspense" << QString();
    QTest::newRow("children") << "Me recomende livros infantis"
                              << QStringList { "Histórias para Ler em Voz Alta",
                                               "A Menina que Colecionava Nuvens" }
                              << "infantojuvenil" << QString();
    QTest::newRow("finances, no accent")
        << "me indique um livro de financas"
        << QStringList { "Finanças da Vida Simples", "Orçamento em Família", "Investir Sem Medo" }
        << "finanças" << QString();
    QTest::newRow("memoirs") << "Tem livro de memórias?" << QStringList { longTitle } << "memórias"
                             << QString();
    QTest::newRow("shorter") << "Quero algo mais curto"
                             << QStringList { "A Menina que Colecionava Nuvens",
                                              "Poemas para Guardar no Bolso", "Contos da Varanda" }
                             << QString() << QString();
    // Differs from the row above in naming a genre, which has to narrow the choice to that
    // category.
    QTest::newRow("shorter romance") << "Quero um romance mais curto"
                                     << QStringList { "O Inventário das Pequenas Coisas", "Mar de Cartas",
                                                      "O Último Verão na Fazenda" }
                                     << "romance" << QString();
    // Shares its subject with the finances row above but does not ask for a book, so it must get
    // advice and no picks.
    QTest::newRow("finances, not a book question")
        << "Quero organizar minhas finanças" << QStringList() << QString()
        << "ele ensina a montar um orçamento em três passos";
    QTest::newRow("a book that does not open")
        << "Comprei um livro e o PDF não abre" << QStringList() << QString()
        << "Os livros comprados aparecem na sua Biblioteca VELIRA";
    QTest::newRow("orders") << "Onde vejo meus pedidos?" << QStringList() << QString() << "\"Meus pedidos\"";
    QTest::newRow("club") << "Como funciona o clube?" << QStringList() << QString()
                          << "O Clube VELIRA reúne leituras coletivas mensais";
    QTest::newRow("greeting") << "Boa noite!" << QStringList() << QString()
                              << "Olá! Sou o Assistente VELIRA.";
    QTest::newRow("nonsense") << "xyzzy plugh quux" << QStringList() << QString() << fallback;
    QTest::newRow("out of reach") << "Qual é a capital da França?" << QStringList() << QString() << fallback;
}

// Checks each pick against the catalogue as served, so the assistant cannot name a book, or an
// author for it, that the catalogue does not have.
void StandinTest::assistantRecommendsFromCatalog()
{
    QFETCH(QString, question);
    QFETCH(QStringList, picks);
    QFETCH(QString, category);
    QFETCH(QString, says);

    // What the stand-in serves: title -> (author, category); no author is the house author.
    std::map<QString, std::pair<QString, QString>> served;
    // value() returns a copy, so the loop does not depend on the temporary that catalog() returns.
    for (const json &book : catalog().value("books", json::array())) {
        auto text = [&](const char *key, const char *fallback) {
            // A missing key and an empty text both take the fallback.
            const QString value = QString::fromStdString(book.value(key, std::string()));
            return value.isEmpty() ? QString::fromUtf8(fallback) : value;
        };
        served[text("title", "")] = { text("author", "Helena Varela Lima"), text("category", "") };
    }
    QVERIFY(served.size() > 20);

    const Answer answer = askAssistant(question);
    QCOMPARE(answer.status, 200);
    // The application decodes exactly these keys.
    const auto object = nlohmann::ordered_json::parse(answer.body, nullptr, false);
    QVERIFY(object.is_object());
    // The order is compared along with the names. That is why the reply is parsed as ordered_json:
    // plain json would sort the keys.
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    QCOMPARE(keys, (std::vector<std::string> { "reply", "session_id", "suggestions", "disclosure" }));
    QVERIFY(object.at("reply").is_string());
    QVERIFY(object.at("session_id").is_string());
    QVERIFY(QString::fromStdString(object.at("disclosure").get<std::string>())
                .startsWith("Resposta automática do Assistente Virtual VELIRA."));
    QVERIFY(object.at("suggestions").is_array());
    QVERIFY(!object.at("suggestions").empty() && object.at("suggestions").size() <= 3);
    for (const auto &suggestion : object.at("suggestions"))
        QVERIFY(suggestion.is_string() && !suggestion.get<std::string>().empty());

    const QString reply = QString::fromStdString(object.at("reply").get<std::string>());
    // A pick is a line that starts with a bullet; any introduction is left out. Where no picks are
    // expected, a single such line makes the test fail.
    QStringList lines;
    for (const QString &line : reply.split(u'\n'))
        if (line.startsWith(u'•'))
            lines << line;
    QCOMPARE(lines.size(), picks.size());
    for (qsizetype i = 0; i < picks.size(); ++i) {
        const auto book = served.find(picks[i]);
        QVERIFY2(book != served.end(), qPrintable(picks[i] + " is not served"));
        // The quotes are part of the search, so a title that is only a piece of a longer one does
        // not match.
        QVERIFY2(lines[i].contains('"' + picks[i] + '"'), qPrintable(lines[i]));
        QVERIFY2(lines[i].contains(book->second.first), qPrintable(lines[i]));
        // Rows without a category pass here, because contains() finds an empty string in any text.
        QVERIFY2(book->second.second.contains(category, Qt::CaseInsensitive),
                 qPrintable(book->second.second));
    }
    if (!says.isEmpty())
        QVERIFY2(reply.contains(says), qPrintable(reply));

    // The same question, the same answer: tests and screenshots stay put.
    const json again = askAssistant(question).object();
    QCOMPARE(again.value("reply", ""), object.at("reply").get<std::string>());
    // The first reply is ordered_json and the second plain json, so one is converted before they
    // are compared.
    QCOMPARE(again.value("suggestions", json()), json(object.at("suggestions")));

    // Every suggestion after picks leads on to more picks.
    if (picks.isEmpty())
        return;
    // Each suggestion is sent back as a question of its own. The line break before the bullet
    // means that the picks follow an introduction.
    for (const auto &suggestion : object.at("suggestions")) {
        const std::string next
            = askAssistant(QString::fromStdString(suggestion.get<std::string>())).object().value("reply", "");
        QVERIFY2(next.find("\n•") != std::string::npos, suggestion.get<std::string>().c_str());
    }
}

// Counts the flags before and after: a valid message must add exactly one, and the two refused
// ones must add none.
void StandinTest::contactFlagIsCounted()
{
    QVERIFY(resetService());
    // Takes the number out of the printed text, so "flags: 1" gives 1. A failed command or another
    // wording gives -1, which cannot be mistaken for a count of zero.
    auto flags = [this] {
        const auto [code, output] = admin({ "flags" });
        const auto match = QRegularExpression(R"(flags: (\d+))").match(output);
        return code == 0 && match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    QCOMPARE(flags(), 0);

    const json flag { { "name", "Leitor VELIRA" },
                      { "email", "visitante@velira.com.br" },
                      { "phone", "" },
                      { "kind", "ai_feedback" },
                      { "book_id", "velira-leitor" },
                      { "message", "Sinalização de resposta da IA.\nPergunta: oi\nResposta: olá" },
                      { "accept_contact", "yes" },
                      { "website", "" } };
    const Answer answer = post("/api/contact.php", flag.dump());
    QCOMPARE(answer.status, 201);
    QCOMPARE(answer.object(), json({ { "ok", true } }));
    QCOMPARE(flags(), 1);

    QCOMPARE(post("/api/contact.php", "não é json").status, 400);
    QCOMPARE(post("/api/contact.php", R"({"message": ""})").status, 422);
    QCOMPARE(flags(), 1);
}

// Declared last, so that the output covers the requests of the other tests. Run on its own it
// fails at the first check, because no token has been collected yet.
void StandinTest::logsHoldNoSecrets()
{
    QVERIFY(!m_tokens.empty());
    // The resets of the other tests are reported, without anything secret.
    QVERIFY(QTest::qWaitFor([this] { return m_standin.output().contains("admin: reset"); }, 10000));
    QFile file(QDir(m_standin.stateFolder()).filePath("admin.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string key = json::parse(file.readAll().toStdString()).value("key", "");

    std::vector<std::string> secrets = m_tokens;
    // The readers' addresses count as secrets here, like their codes. An empty entry would be
    // found in any output, so a missing key or token fails the test too.
    secrets.insert(secrets.end(), { key, kReaderCode, kNewcomerCode, kReader, kNewcomer });
    for (const auto &secret : secrets)
        QVERIFY2(!m_standin.output().contains(QByteArray::fromStdString(secret)),
                 "the server printed a secret");
}

// The Q_OBJECT class is defined in this source file, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(StandinTest)
#include "test_standin.moc"
