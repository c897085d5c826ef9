/*
 * Collects a body in a list of pieces and joins them once at the end. Both ways of appending fill
 * the free end of the last piece and open another only when it is full; take() and clear() then
 * empty the buffer for reuse, though the record of its largest size stays.
 */
#include "body_buffer.h"

#include "byte_wipe.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace velira {

BodyBuffer::BodyBuffer(bool wipes, std::function<void(QByteArrayView)> releasing)
    : m_wipes(wipes)
    , m_releasing(std::move(releasing))
{
}

BodyBuffer::~BodyBuffer()
{
    clear();
}

qsizetype BodyBuffer::roomAtEnd()
{
    if (!m_pieces.isEmpty()) {
        const QByteArray &last = m_pieces.last();
        if (last.size() < last.capacity())
            return last.capacity() - last.size();
    }
    // Each piece as large as all before it, between the first and the
    // largest size: what is reserved never passes what came plus one step.
    qint64 wanted = std::clamp<qint64>(m_size, firstPiece, largestPiece);
    // With 150 KiB announced, pieces of 64 and 64 KiB leave 22, so the third asks for 22 KiB
    // instead of 128. Once the announced length is reached, growth goes by size alone again.
    if (m_expected > m_size)
        wanted = std::min(wanted, m_expected - m_size);
    QByteArray piece;
    piece.reserve(qsizetype(std::max<qint64>(wanted, 1)));
    // Read back from the piece, since reserve() may give more than was asked.
    const qsizetype free = piece.capacity();
    m_pieces.append(std::move(piece));
    return free;
}

qint64 BodyBuffer::append(QIODevice &device, qint64 count)
{
    qint64 read = 0;
    while (read < count) {
        const qsizetype free = roomAtEnd();
        QByteArray &last = m_pieces.last();
        const qsizetype at = last.size();
        const qsizetype want = qsizetype(std::min<qint64>(free, count - read));
        last.resize(at + want); // within the capacity: no reallocation
        const qint64 got = device.read(last.data() + at, want);
        // Cuts the piece back to what really came; a failed read returns -1 and counts as nothing.
        last.resize(at + qsizetype(std::max<qint64>(0, got)));
        if (got <= 0)
            break;
        read += got;
        m_size += got;
    }
    m_largest = std::max(m_largest, m_size);
    return read;
}

void BodyBuffer::append(QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qsizetype free = roomAtEnd();
        QByteArray &last = m_pieces.last();
        const qsizetype want = std::min(free, bytes.size() - done);
        last.append(bytes.data() + done, want);
        done += want;
        m_size += want;
    }
    m_largest = std::max(m_largest, m_size);
}

QByteArray BodyBuffer::take()
{
    QByteArray whole;
    // A lone piece is moved out without copying or wiping, so overwriting those bytes is then up
    // to the caller.
    if (m_pieces.size() == 1) {
        whole = std::move(m_pieces.first());
    } else if (m_pieces.size() > 1) {
        whole = QByteArray(qsizetype(m_size), Qt::Uninitialized);
        char *to = whole.data();
        for (QByteArray &piece : m_pieces) {
            std::memcpy(to, piece.constData(), size_t(piece.size()));
            to += piece.size();
            giveBack(piece);
        }
    }
    m_pieces.clear();
    m_size = 0;
    return whole;
}

void BodyBuffer::clear()
{
    for (QByteArray &piece : m_pieces)
        giveBack(piece);
    m_pieces.clear();
    m_size = 0;
}

void BodyBuffer::giveBack(QByteArray &piece) const
{
    if (m_wipes && !piece.isEmpty()) {
        // Only what was written ever held the body.
        wipe(piece);
        if (m_releasing)
            m_releasing(piece);
    }
    piece = QByteArray();
}

} // namespace velira
