#pragma once

#include "service/pdf_fetch.h"
#include "service/http_exchange.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <memory>

class QPdfDocument;

namespace velira {

class OpenBook;
class PremiumApi;

// The book being read: fetched into memory, opened from there, and wiped
// when it goes. Nothing of it reaches the disk. Its identity is its address.
class BookDownload : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Downloading, Ready, Failed };
    Q_ENUM(State)

    BookDownload(PremiumApi &api, QUrl url, HeaderList headers, PdfFetchLimits limits = {},
                   QObject *parent = nullptr);
    // Closes the document and zeroes its bytes; a download under way is aborted.
    ~BookDownload() override;

    // Starts the download; again after a failure. Ignored while downloading
    // or once ready.
    void load();

    State state() const { return m_state; }
    const QUrl &url() const { return m_url; }
    qint64 received() const { return m_received; }
    qint64 total() const { return m_total; } // -1 when not announced
    QString failureText() const { return m_failure; }
    // Open and ready only in State::Ready.
    QPdfDocument *document() const;
    // The open book, to share with what draws its pages; null until ready.
    std::shared_ptr<OpenBook> book() const;

    // "2,4 MB de 10,1 MB", or "2,4 MB" when the size is not known.
    static QString amountText(qint64 received, qint64 total);

Q_SIGNALS:
    void stateChanged(velira::BookDownload::State state);
    void progressChanged(qint64 received, qint64 total);

private:
    QCoro::Task<> run();
    void open(QByteArray bytes);
    void fail(const QString &text);
    void release();
    void setState(State state);

    PremiumApi &m_api;
    QUrl m_url;
    HeaderList m_headers;
    PdfFetchLimits m_limits;
    State m_state = State::Idle;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QString m_failure;
    // Empty (closed) until a book opens; let go of, not closed, when it
    // goes: what draws its pages may still hold it.
    std::shared_ptr<OpenBook> m_book;
    // The running download's owner: deleting it aborts the transfer.
    QObject *m_transfer = nullptr;
};

} // namespace velira
