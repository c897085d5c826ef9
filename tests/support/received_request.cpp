/*
 * Turns the raw head of an HTTP request into a ReceivedRequest and answers questions about its
 * headers. parseHead() copies what it needs out of the view, so the result doesn't depend on the
 * caller's buffer. It keeps the names, order and repeats as sent, which is why the lookups walk
 * the list and ignore case.
 */
#include "received_request.h"

namespace velira {

// An empty result also stands for a header sent with an empty value; hasHeader() tells the two
// apart.
QByteArray ReceivedRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool ReceivedRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &entry : headers) {
        if (name.compare(entry.first, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QList<QByteArray> ReceivedRequest::headerNames() const
{
    QList<QByteArray> names;
    names.reserve(headers.size());
    for (const auto &entry : headers) {
        names.append(entry.first);
    }
    return names;
}

QUrlQuery ReceivedRequest::urlQuery() const
{
    return QUrlQuery(QString::fromLatin1(query));
}

bool ReceivedRequest::parseHead(QByteArrayView head, ReceivedRequest &out)
{
    // Lines end in CRLF; a bare LF is tolerated the way HTTP servers do.
    auto nextLine = [&head]() {
        // Each call takes one line off the front of `head`; without a newline the rest is the last
        // line.
        const qsizetype end = head.indexOf('\n');
        QByteArrayView line = end < 0 ? head : head.first(end);
        head = end < 0 ? QByteArrayView() : head.sliced(end + 1);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        return line;
    };

    const QByteArrayView requestLine = nextLine();
    const qsizetype firstSpace = requestLine.indexOf(' ');
    const qsizetype lastSpace = requestLine.lastIndexOf(' ');
    // Between the first and the last space lies the target: "GET /a?b=1 HTTP/1.1" gives "GET" and
    // "/a?b=1". On failure `out` is left untouched.
    if (firstSpace <= 0 || lastSpace <= firstSpace) {
        return false;
    }
    out.method = requestLine.first(firstSpace).toByteArray();
    out.target = requestLine.sliced(firstSpace + 1, lastSpace - firstSpace - 1).toByteArray();
    const qsizetype question = out.target.indexOf('?');
    out.path = question < 0 ? out.target : out.target.first(question);
    out.query = question < 0 ? QByteArray() : out.target.sliced(question + 1);

    out.headers.clear();
    while (!head.isEmpty()) {
        const QByteArrayView line = nextLine();
        if (line.isEmpty()) {
            break; // end of the header block
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            continue; // not a header; the server itself will have refused it
        }
        // Split at the first colon, so "Host: localhost:80" keeps its port in the value.
        out.headers.append(
            { line.first(colon).toByteArray(), line.sliced(colon + 1).trimmed().toByteArray() });
    }
    return true;
}

} // namespace velira
