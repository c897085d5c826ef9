/*
 * Turns calls on the publisher's service into HTTP requests, and their answers into records or
 * exceptions. Session calls go through send(), which builds the URL, the headers and the JSON
 * body; the assistant calls go through post(), which carries no session. Answers that are read get
 * decoded against a shape holding just what the caller needs, or the refusal shape when the status
 * is outside 200 to 299. The token and its generation counter are shared state: login() replaces
 * them, send() reads the token through authHeaders(), and logout() compares generations before
 * clearing.
 */
#include "premium_api.h"

#include "freed_memory.h"
#include "payload_decoding.h"
#include "service_errors.h"
#include "settings.h"

#include <QNetworkAccessManager>

namespace velira {

namespace {

const QString requestPath = QStringLiteral("/api/premium-mobile.php");
const QString assistantPath = QStringLiteral("/api/author-assistant.php");
const QString contactPath = QStringLiteral("/api/contact.php");
const QByteArray jsonContentType = "application/json; charset=utf-8";
const QString deviceName = QStringLiteral("Dispositivo VELIRA");
const QString platformName = QStringLiteral("windows");
const QString readerName = QStringLiteral("Leitor VELIRA");

// The replace handler swaps invalid UTF-8 for U+FFFD where the default one would throw, and an
// indent of -1 keeps the body on one line.
QByteArray encodeJson(const OrderedJson &body)
{
    // Non-ASCII characters go out as they are; line breaks as escapes.
    return QByteArray::fromStdString(body.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Keeps a value inside its own query parameter: "a&b" becomes "a%26b". The encoded bytes are plain
// ASCII, so fromLatin1 loses nothing.
QString queryComponent(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

constexpr JsonKeys loginKeys("token");

// The decoded answer of the request frame, or its refusal: of a success
// only what `shape` reads is kept, of a refusal only its message.
Json answerOf(int statusCode, QByteArray body, const JsonShape &shape)
{
    const bool success = statusCode >= 200 && statusCode <= 299;
    Json payload;
    try {
        payload = velira::decodePayload(statusCode, body, success ? shape : refusalShape());
    } catch (const TooLargeError &) {
        // Gives the caller the same exception as send() does for an answer that is already too
        // large on the wire.
        throw PremiumApiException(unreadableAnswerText(statusCode), statusCode);
    }
    body = QByteArray();
    if (success)
        return payload; // moved: copying a JSON value recurses; never copy answers
    const Json *message = refusalMessage(payload);
    throw PremiumApiException(message ? jsonText(*message)
                                      : QStringLiteral("Não foi possível concluir a operação."),
                              statusCode);
}

// Reads the records out of an answer; the memory of a large one (its bytes
// and its decoded tree) goes back to the system once they are read.
template<typename Read>
auto readAnswer(HttpResponse response, const JsonShape &shape, Read read)
{
    // Declared before `answer` and so destroyed after it, when the decoded tree is already gone.
    // The size has to be taken here, because the next line empties the body.
    const FreedMemoryReturn giveBack(response.body.size());
    // std::exchange leaves response.body empty, so answerOf() can let go of the bytes while
    // `response` itself is still alive.
    const Json answer = answerOf(response.statusCode, std::exchange(response.body, {}), shape);
    // The result must own its data: `answer` dies when this function returns.
    return read(answer);
}

// Answers whose content nobody reads (the profile, the logout).
const JsonShape &nothingRead()
{
    // Static because requestIn() holds the shape by reference while it waits for the network.
    static const JsonShape read = JsonShape::object({});
    return read;
}

} // namespace

PremiumApiOptions PremiumApiOptions::built()
{
    // Sets just the site and the certificates; the timeouts and the answer limit keep the defaults
    // from the struct.
    PremiumApiOptions options;
    options.site = serviceSite();
    options.trustedCertificates = builtTrustedCertificates();
    return options;
}

PremiumApi::PremiumApi(QNetworkAccessManager &http, QString appVersion, QString buildNumber,
                       PremiumApiOptions options, QObject *parent)
    : QObject(parent)
    , m_http(http)
    , m_appVersion(std::move(appVersion))
    , m_buildNumber(std::move(buildNumber))
    , m_options(std::move(options))
{
    // endpoint() simply joins site and path, and the path constants bring their own leading slash.
    // A site ending in "//" loses both.
    while (m_options.site.endsWith(u'/'))
        m_options.site.chop(1);
}

bool PremiumApi::isUsableToken(const QString &token)
{
    if (token.isEmpty())
        return false;
    // Refuses the control characters below 0x20, carriage return and line feed among them, and
    // 0x7F. A space (0x20) passes, as do characters above 0x7F.
    for (const QChar c : token) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

void PremiumApi::setToken(const QString &token)
{
    // Counted even when the new token is refused or equals the old one, so a logout still under
    // way leaves the new state alone.
    ++m_tokenGeneration;
    if (isUsableToken(token))
        m_token = token;
    else
        m_token.reset();
}

void PremiumApi::clearToken()
{
    ++m_tokenGeneration;
    m_token.reset();
}

QString PremiumApi::versionText() const
{
    // Version "1.4.0" with build "27" gives "1.4.0+27", both in the header and in the login body.
    return m_appVersion + u'+' + m_buildNumber;
}

HeaderList PremiumApi::authHeaders() const
{
    HeaderList headers{
        {"X-VELIRA-App-Version", versionText().toUtf8()},
        {"X-VELIRA-Platform", platformName.toUtf8()},
        {"X-VELIRA-Device-Name", deviceName.toUtf8()},
    };
    if (m_token)
        headers.append(std::pair<QByteArray, QByteArray>("Authorization", "Bearer " + m_token->toUtf8()));
    return headers;
}

QUrl PremiumApi::endpoint(const QString &path) const
{
    // With StrictMode a malformed site gives an invalid QUrl instead of a silently corrected one.
    return QUrl(m_options.site + path, QUrl::StrictMode);
}

Json PremiumApi::decodePayload(int statusCode, const QByteArray &body)
{
    // The qualification matters: an unqualified call would find this member again and recurse
    // without end.
    return velira::decodePayload(statusCode, body);
}

TransferRules PremiumApi::answerRules() const
{
    TransferRules rules;
    rules.sizeLimit = m_options.answerLimit;
    return rules;
}

QCoro::Task<HttpResponse> PremiumApi::send(QString action, std::optional<OrderedJson> body, QString method)
{
    HttpRequest http;
    http.url = endpoint(requestPath);
    http.url.setQuery(QStringLiteral("action=") + queryComponent(action), QUrl::StrictMode);
    http.headers.append(std::pair<QByteArray, QByteArray>("Accept", "application/json"));
    if (body)
        http.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", jsonContentType));
    // Copied before the transfer suspends, so a later change of token does not touch a request
    // already under way.
    http.headers.append(authHeaders());
    // A POST without a body, such as the one from logout(), sends the empty object {}. With
    // another method a given body is not sent.
    if (method == u"POST") {
        http.method = "POST";
        http.body = encodeJson(body.value_or(OrderedJson::object()));
    }
    http.deadline = m_options.requestTimeout;

    try {
        // The co_await has to stand inside the try: handing the task on unawaited would let
        // TooLargeError escape the handler below.
        co_return co_await transfer(m_http, std::move(http), m_options.trustedCertificates, answerRules());
    } catch (const TooLargeError &error) {
        // Too large to read is unreadable, as far as the reader can tell.
        throw PremiumApiException(unreadableAnswerText(error.statusCode()), error.statusCode());
    }
}

QCoro::Task<Json> PremiumApi::request(QString action, std::optional<OrderedJson> body, QString method)
{
    co_return co_await requestIn(JsonShape::whole(), std::move(action), std::move(body), std::move(method));
}

QCoro::Task<Json> PremiumApi::requestIn(const JsonShape &shape, QString action, std::optional<OrderedJson> body,
                                        QString method)
{
    // `shape` is a reference used after this suspension, so it must outlive the request. The
    // function-local statics in login() and nothingRead() do.
    HttpResponse response = co_await send(std::move(action), std::move(body), std::move(method));
    co_return answerOf(response.statusCode, std::move(response.body), shape);
}

QCoro::Task<QString> PremiumApi::login(QString email, QString accessCode)
{
    OrderedJson body = OrderedJson::object();
    body["email"] = utf8(email.trimmed());
    body["access_code"] = utf8(accessCode.trimmed());
    body["device_name"] = utf8(deviceName);
    body["platform"] = utf8(platformName);
    body["app_version"] = utf8(versionText());

    static const JsonShape read = loginKeys.shape();
    const Json answer
        = co_await requestIn(read, QStringLiteral("login"), std::move(body), QStringLiteral("POST"));
    const Json *token = jsonValue(answer, loginKeys["token"]);
    const QString text = token ? jsonText(*token) : QString();
    // Checked before setToken(), which would drop the current session if given an unusable token.
    // A 2xx answer without a token therefore fails the login and leaves the earlier session in
    // place.
    if (!isUsableToken(text))
        throw ServiceFailure(QStringLiteral("A sessão não foi criada."));
    setToken(text);
    co_return text;
}

QCoro::Task<> PremiumApi::logout()
{
    // Without a session there is nothing to end, so no request goes out.
    if (!m_token)
        co_return;
    // Suppose logout starts at generation 3 and a login finishes meanwhile, making it 4: forget()
    // sees 4 against 3 and keeps the new token. The lambda uses `this` after the wait, so the
    // client must still exist when the answer comes.
    const quint64 generation = m_tokenGeneration;
    // Forget the token only if no later login or restore replaced it
    // while this request was under way.
    const auto forget = [this, generation] {
        if (m_tokenGeneration == generation)
            clearToken();
    };
    try {
        co_await requestIn(nothingRead(), QStringLiteral("logout"), std::nullopt, QStringLiteral("POST"));
    } catch (...) {
        // A refused or failed logout still ends the session on this side; the caller gets the
        // error afterwards.
        forget();
        throw;
    }
    forget();
}

QCoro::Task<Json> PremiumApi::profile()
{
    co_return co_await requestIn(nothingRead(), QStringLiteral("profile"), std::nullopt, QStringLiteral("GET"));
}

// Builds the address without the token, which travels in the headers instead. A bookId of "a b"
// appears as book=a%20b, and the encoded value must not be encoded again.
QUrl PremiumApi::readerUri(const QString &bookId) const
{
    QUrl url = endpoint(requestPath);
    url.setQuery(QStringLiteral("action=read&book=") + queryComponent(bookId) + QStringLiteral("&format=pdf"),
                 QUrl::StrictMode);
    return url;
}

QCoro::Task<PremiumCatalogPayload> PremiumApi::catalogPayload()
{
    // Passes the bytes from send() straight to readAnswer() instead of using requestIn(), so the
    // decoded tree is destroyed in there and just the records come out. library() and orders()
    // take the same route.
    co_return readAnswer(co_await send(QStringLiteral("catalog"), std::nullopt, QStringLiteral("GET")), catalogShape(),
                         [](const Json &answer) { return catalogFromPayload(answer); });
}

QCoro::Task<BookList> PremiumApi::library()
{
    co_return readAnswer(co_await send(QStringLiteral("library"), std::nullopt, QStringLiteral("GET")), bookListShape(),
                         [](const Json &answer) { return bookList(answer); });
}

QCoro::Task<OrderList> PremiumApi::orders()
{
    co_return readAnswer(co_await send(QStringLiteral("orders"), std::nullopt, QStringLiteral("GET")), orderListShape(),
                         [](const Json &answer) { return orderList(answer); });
}

QCoro::Task<HttpResponse> PremiumApi::post(const QString &path, const OrderedJson &body,
                                           std::chrono::milliseconds deadline, bool readsBody)
{
    HttpRequest http;
    http.method = "POST";
    http.url = endpoint(path);
    // Exactly these two: the assistant endpoints get no version or session headers.
    http.headers = {{"Accept", "application/json"}, {"Content-Type", jsonContentType}};
    // `path` and `body` are references, and both are used up before the co_await below, so nothing
    // reads them after the suspension.
    http.body = encodeJson(body);
    http.deadline = deadline;
    http.readsBody = readsBody;
    // TooLargeError passes through untranslated; askAssistant() replaces it with its own text.
    co_return co_await transfer(m_http, std::move(http), m_options.trustedCertificates, answerRules());
}

QCoro::Task<AssistantReply> PremiumApi::askAssistant(QString email, QString message, QString sessionId)
{
    OrderedJson body = OrderedJson::object();
    body["message"] = utf8(message.trimmed());
    body["email"] = utf8(email.trimmed());
    body["name"] = utf8(readerName);
    body["session_id"] = utf8(sessionId);

    const QString unavailable = QStringLiteral("O Assistente VELIRA está indisponível agora.");
    HttpResponse response;
    try {
        // The timeout is the assistant's own, 18 seconds by default against 12 for the session
        // calls.
        response = co_await post(assistantPath, body, m_options.assistantTimeout);
    } catch (const TooLargeError &) {
        throw ServiceFailure(unavailable);
    }
    // Stands before `payload` for the same reason as in readAnswer(): the tree must be destroyed
    // first.
    const FreedMemoryReturn giveBack(response.body.size());
    const bool success = response.statusCode >= 200 && response.statusCode <= 299;
    Json payload;
    try {
        payload = velira::decodePayload(response.statusCode, std::exchange(response.body, {}),
                                        success ? AssistantReply::shape() : refusalShape());
    } catch (const TooLargeError &) {
        throw ServiceFailure(unavailable);
    }
    if (success)
        co_return AssistantReply::fromJson(payload);
    const Json *refusal = refusalMessage(payload);
    // Prefers the service's own message and falls back to the general text when the refusal
    // carries none.
    throw ServiceFailure(refusal ? jsonText(*refusal) : unavailable);
}

QCoro::Task<> PremiumApi::reportAssistantReply(QString email, QString question, QString answer)
{
    OrderedJson body = OrderedJson::object();
    body["name"] = utf8(readerName);
    body["email"] = utf8(email.trimmed());
    body["phone"] = "";
    body["kind"] = "ai_feedback";
    body["book_id"] = "velira-leitor";
    // Question and answer are joined into one text, each after its label on a line of its own, and
    // go out untrimmed.
    body["message"] = utf8(QStringLiteral("Sinalização de resposta da IA.\nPergunta: ") + question
                           + QStringLiteral("\nResposta: ") + answer);
    body["accept_contact"] = "yes";
    body["website"] = "";

    // Only the status counts: a flag answered 2xx was taken, whatever
    // became of the body after it.
    const HttpResponse response = co_await post(contactPath, body, m_options.flagTimeout, false);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw ServiceFailure(QStringLiteral("Não foi possível registrar a sinalização."));
}

} // namespace velira
