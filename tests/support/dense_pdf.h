#pragma once

#include "test_pdf.h"

namespace velira {

// `count` pages set as close as a novel's, in plain Portuguese words: about
// 3,700 characters a page, with some 370 letters "a" on each.
inline TestPdf densePdf(int count)
{
    static const QStringList words
        = QStringLiteral(
              "o menino voltou para casa depois do trabalho e encontrou sua mae sentada junto da janela "
              "lendo um livro antigo que falava de viagens por terras distantes onde o tempo parecia "
              "correr de outro modo e as pessoas conheciam todos os segredos do mundo")
              .split(u' ');
    TestPdf pdf;
    // Twice a letter page at 18 points: a letter page at 9.
    pdf.width = 1224;
    pdf.height = 1584;
    qsizetype word = 0;
    for (int page = 0; page < count; ++page) {
        QStringList lines;
        for (int line = 0; line < 45; ++line) {
            QString text;
            while (text.size() < 75)
                text += words.at(word++ % words.size()) + u' ';
            lines.append(text.trimmed());
        }
        pdf.pages.append(lines);
    }
    return pdf;
}

// How often `text` is on `page` of `pdf`, in any case, not overlapping.
inline int occurrences(const TestPdf &pdf, int page, const QString &text)
{
    int found = 0;
    for (const QString &line : pdf.pages.at(page))
        found += int(line.count(text, Qt::CaseInsensitive));
    return found;
}

} // namespace velira
