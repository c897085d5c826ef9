#pragma once

#include <QtGlobal>

namespace velira {

// Hands the C library's freed heap memory back to the system. glibc keeps
// what a large answer's buffers and decoded tree freed for reuse, so the
// process would hold a large answer's peak until it ends; elsewhere it
// does nothing.
void returnFreedMemory();

// Answers at least this large are followed by returnFreedMemory().
inline constexpr qint64 largeAnswerBytes = 4 * 1024 * 1024;

// Calls returnFreedMemory() when it goes, if what it watched was large:
// declared before what a large answer builds, it goes after all of it.
class FreedMemoryReturn
{
public:
    explicit FreedMemoryReturn(qint64 answerBytes)
        : m_large(answerBytes >= largeAnswerBytes)
    {
    }
    ~FreedMemoryReturn()
    {
        if (m_large)
            returnFreedMemory();
    }
    FreedMemoryReturn(const FreedMemoryReturn &) = delete;
    FreedMemoryReturn &operator=(const FreedMemoryReturn &) = delete;

private:
    const bool m_large;
};

} // namespace velira
