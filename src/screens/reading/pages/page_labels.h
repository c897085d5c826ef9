#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velira {

// The book's printed page numbers, one a page as the engine gives them
// (QPdfDocument::pageLabel; empty where a page has none). A book whose
// labels are all empty or all its pages' own numbers has none to show, and
// every rule below then reads as without labels. Pages are 0-based.
bool hasPrintedNumbers(const QStringList &labels);

// The page's printed number where it differs from its place, else empty.
QString printedNumber(const QStringList &labels, int page);
// How a page is named to a reader: its printed number, else its place
// ("ix", "9").
QString pageName(const QStringList &labels, int page);

// The page field: "Página ix (9 de 181)", or "Página 9 de 181".
QString pageFieldText(const QStringList &labels, int page, int pageCount);
// The page's accessible name: "Página ix, 9 de 181", or "Página 9 de 181".
QString pageAccessibleName(const QStringList &labels, int page, int pageCount);

// The page a reader typed in the page field: a printed number ("ix", or
// "9" meaning the page printed 9), or with a leading "#" or when no
// printed number matches, the page's place. Nothing for what names no
// page of the book.
std::optional<int> typedPage(const QStringList &labels, const QString &typed, int pageCount);

// "Ir para a página xi": a link's tooltip.
QString goToPageText(const QStringList &labels, int page);
// "Voltar à página xi": the offer back after a jump.
QString backToPageText(const QStringList &labels, int page);
// "Continuar da página 156": the offer of the place read earlier.
QString continueFromPageText(const QStringList &labels, int page);

} // namespace velira
