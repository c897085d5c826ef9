/*
 * Names pages to the reader by their printed labels and turns a typed name back into a page. The
 * texts rest on printedNumber, directly or through pageName, and fall back to the page's place,
 * page + 1, when its label is empty or says the same. typedPage goes the other way, trying the
 * labels first and the place after them.
 */
#include "page_labels.h"

#include <algorithm>

namespace velira {

namespace {

QString labelAt(const QStringList &labels, int page)
{
    // The list may be shorter than the book: a page beyond its end counts as having no label.
    return page >= 0 && page < labels.size() ? labels.at(page).trimmed() : QString();
}

} // namespace

bool hasPrintedNumbers(const QStringList &labels)
{
    for (int page = 0; page < labels.size(); ++page) {
        const QString label = labelAt(labels, page);
        // One differing label is enough: "ix" on page 8 is not "9".
        if (!label.isEmpty() && label != QString::number(page + 1))
            return true;
    }
    return false;
}

QString printedNumber(const QStringList &labels, int page)
{
    const QString label = labelAt(labels, page);
    return label == QString::number(page + 1) ? QString() : label;
}

QString pageName(const QStringList &labels, int page)
{
    const QString printed = printedNumber(labels, page);
    return printed.isEmpty() ? QString::number(page + 1) : printed;
}

QString pageFieldText(const QStringList &labels, int page, int pageCount)
{
    const QString printed = printedNumber(labels, page);
    if (printed.isEmpty())
        return QStringLiteral("Página %1 de %2").arg(page + 1).arg(pageCount);
    return QStringLiteral("Página %1 (%2 de %3)").arg(printed).arg(page + 1).arg(pageCount);
}

QString pageAccessibleName(const QStringList &labels, int page, int pageCount)
{
    const QString printed = printedNumber(labels, page);
    if (printed.isEmpty())
        return QStringLiteral("Página %1 de %2").arg(page + 1).arg(pageCount);
    return QStringLiteral("Página %1, %2 de %3").arg(printed).arg(page + 1).arg(pageCount);
}

std::optional<int> typedPage(const QStringList &labels, const QString &typed, int pageCount)
{
    QString text = typed.trimmed();
    const bool place = text.startsWith(u'#');
    if (place)
        text = text.mid(1).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // With the labels i, ii, 1, 2, typing "2" gives page 3, the one printed 2, while "#2" skips
    // the labels and gives page 1.
    if (!place && hasPrintedNumbers(labels)) {
        // The same printed number twice (two parts numbered from 1): the
        // first; "IX" finds "ix" when no page is printed "IX".
        const int count = std::min(pageCount, int(labels.size()));
        for (const Qt::CaseSensitivity sensitivity : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
            for (int page = 0; page < count; ++page) {
                if (labelAt(labels, page).compare(text, sensitivity) == 0)
                    return page;
            }
        }
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    // In a book of 4 pages "4" gives page 3, while "0", "5" and text that is no number give
    // nothing.
    if (!ok || number < 1 || number > pageCount)
        return std::nullopt;
    return number - 1;
}

QString goToPageText(const QStringList &labels, int page)
{
    return QStringLiteral("Ir para a página %1").arg(pageName(labels, page));
}

QString backToPageText(const QStringList &labels, int page)
{
    return QStringLiteral("Voltar à página %1").arg(pageName(labels, page));
}

QString continueFromPageText(const QStringList &labels, int page)
{
    return QStringLiteral("Continuar da página %1").arg(pageName(labels, page));
}

} // namespace velira
