#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QUrlQuery>

namespace velira {

// One request as the scripted server saw it on the wire.
struct ReceivedRequest
{
    QByteArray method;
    QByteArray target; // path and query exactly as sent, still percent-encoded
    QByteArray path; // target up to '?'
    QByteArray query; // target after '?', empty when there is none
    // Header lines in the order they arrived, names and values as written
    // (values without surrounding blanks). Repeated names stay repeated.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body; // de-chunked if it was sent chunked

    // First value of `name`, compared case-insensitively; empty if absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // Header names only, in wire order: handy for asserting order.
    QList<QByteArray> headerNames() const;
    QUrlQuery urlQuery() const;

    // Reads the request line and header block of `head` (anything after the
    // blank line is ignored). Returns false on a malformed request line.
    static bool parseHead(QByteArrayView head, ReceivedRequest &out);
};

} // namespace velira
