#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>

class QIODevice;

namespace velira {

// The body of an answer as its bytes arrive: pieces that grow with what has
// come, never with what was announced, gathered into one buffer at the end.
// No piece is ever copied into a larger one, so a large body never sits in
// memory twice while it grows, and an announced length costs nothing until
// its bytes come.
class BodyBuffer
{
public:
    // With `wipes`, every piece given back is overwritten first (the bytes
    // written into it, all that ever held the body) and then shown to
    // `releasing`.
    BodyBuffer(bool wipes, std::function<void(QByteArrayView)> releasing);
    ~BodyBuffer();
    BodyBuffer(const BodyBuffer &) = delete;
    BodyBuffer &operator=(const BodyBuffer &) = delete;

    qint64 size() const { return m_size; }
    // The most this buffer ever held.
    qint64 largest() const { return m_largest; }

    // The length the answer announced: the piece that would reach past it
    // is cut to it. Negative when none was announced.
    void expect(qint64 announced) { m_expected = announced; }

    // Appends up to `count` bytes read from `device`; returns how many came.
    qint64 append(QIODevice &device, qint64 count);
    // Appends `bytes` (tests, and bodies handed over whole).
    void append(QByteArrayView bytes);

    // The whole body as one buffer; the pieces are given back as they are
    // copied, so the copy never holds the body twice either.
    QByteArray take();
    // Gives every piece back.
    void clear();

    // The largest piece opened, and the first.
    static constexpr qsizetype largestPiece = 32 * 1024 * 1024;
    static constexpr qsizetype firstPiece = 64 * 1024;

private:
    // Free bytes at the end of the last piece, opening a new piece if none.
    qsizetype roomAtEnd();
    void giveBack(QByteArray &piece) const;

    QList<QByteArray> m_pieces;
    qint64 m_size = 0;
    qint64 m_largest = 0;
    qint64 m_expected = -1;
    bool m_wipes;
    std::function<void(QByteArrayView)> m_releasing;
};

} // namespace velira
