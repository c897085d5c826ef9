#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>

namespace velira::standin {

// Deterministic Portuguese prose for the sample PDFs: the same book and page
// always read the same, so cached files and fresh ones agree.
class BookText
{
public:
    explicit BookText(const QString &seed);

    QString chapterTitle(int chapter) const;
    // Paragraphs for one page; the caller keeps as many as fit.
    QStringList paragraphs(int page, int count) const;

private:
    std::uint32_t m_seed;
};

} // namespace velira::standin
