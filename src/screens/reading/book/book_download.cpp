/*
 * Fetches a book's PDF and opens it in memory, reporting progress and state by signals. load()
 * starts a coroutine that waits for the bytes and then either opens them or records a failure,
 * after which load() may be tried again. The transfer object stands for the fetch in progress:
 * once it is gone, late progress and results are dropped.
 */
#include "book_download.h"

#include "open_book.h"
#include "service/byte_wipe.h"
#include "service/premium_api.h"
#include "service/service_errors.h"

#include <QLocale>
#include <QPdfDocument>
#include <QPointer>

namespace velira {

BookDownload::BookDownload(PremiumApi &api, QUrl url, HeaderList headers, PdfFetchLimits limits,
                               QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_url(std::move(url))
    , m_headers(std::move(headers))
    , m_limits(limits)
    , m_book(std::make_shared<OpenBook>())
{
}

BookDownload::~BookDownload()
{
    delete m_transfer;
    // The last owner closes the document and wipes the bytes.
    m_book.reset();
}

QString BookDownload::amountText(qint64 received, qint64 total)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const auto megabytes = [&](qint64 bytes) {
        return brazil.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
    };
    // A negative total means the size is unknown. Otherwise 1572864 of 3145728 bytes reads "1,5 MB
    // de 3,0 MB".
    if (total < 0)
        return megabytes(received);
    return megabytes(received) + QStringLiteral(" de ") + megabytes(total);
}

void BookDownload::load()
{
    if (m_state == State::Downloading || m_state == State::Ready)
        return;
    run();
}

QCoro::Task<> BookDownload::run()
{
    m_received = 0;
    m_total = -1;
    m_failure.clear();
    m_transfer = new QObject(this);
    setState(State::Downloading);

    const QPointer<BookDownload> self(this);
    const QPointer<QObject> transfer(m_transfer);
    const auto progress = [transfer, this](qint64 received, qint64 total) {
        // Tested before any member is touched, since this object may be gone along with the
        // transfer.
        if (!transfer)
            return;
        m_received = received;
        m_total = total;
        Q_EMIT progressChanged(received, total);
    };
    QByteArray bytes;
    QString failure;
    try {
        bytes = co_await m_api.fetchPdf(m_url, m_headers, m_limits, progress, m_transfer);
    } catch (...) {
        failure = errorText(std::current_exception());
        if (failure.isEmpty())
            failure = QStringLiteral("Não foi possível abrir esta obra.");
    }
    // Until this test only locals may be used: the object can be destroyed during the wait.
    if (!self || !transfer) {
        wipe(bytes);
        co_return; // the page closed while the book was on its way
    }
    delete m_transfer;
    m_transfer = nullptr;
    if (!failure.isEmpty())
        fail(failure);
    else
        open(std::move(bytes));
}

QPdfDocument *BookDownload::document() const
{
    return m_book->document();
}

std::shared_ptr<OpenBook> BookDownload::book() const
{
    return m_state == State::Ready ? m_book : nullptr;
}

void BookDownload::open(QByteArray bytes)
{
    // The book made beforehand, whose workers started while the bytes came,
    // unless it has been opened already.
    if (!m_book->bytes().isEmpty())
        m_book = std::make_shared<OpenBook>();
    m_book->open(std::move(bytes));
    QPdfDocument *document = m_book->document();
    // A document that loads but has no pages counts as damaged too.
    if (document->status() == QPdfDocument::Status::Ready && document->pageCount() > 0) {
        setState(State::Ready);
        return;
    }
    if (document->error() == QPdfDocument::Error::IncorrectPassword)
        fail(QStringLiteral("Este PDF está protegido por senha e não pode ser aberto no Leitor VELIRA."));
    else
        fail(QStringLiteral("O arquivo desta obra está danificado e não pode ser aberto."));
}

void BookDownload::fail(const QString &text)
{
    // The book is replaced and the text stored before the state changes, so whoever hears the
    // signal finds both up to date.
    release();
    m_failure = text;
    setState(State::Failed);
}

void BookDownload::release()
{
    // The last owner closes the document and wipes the bytes.
    m_book = std::make_shared<OpenBook>();
}

void BookDownload::setState(State state)
{
    m_state = state;
    Q_EMIT stateChanged(state);
}

} // namespace velira
