#pragma once

#include <QByteArray>

namespace velira {

class PdfReaderScreen;

// `count` pages set close (see densePdf), each line a sentence of its own,
// so reading aloud finds a sentence on every page.
QByteArray denseBookInSentences(int count);

// On a book open in `screen` (a dense generated 1,000 pages): how soon the
// text of the page being read is offered to the accessible interface after
// 90 fast page turns and while a search reads the whole book, and how soon
// the first sentence is said aloud during such a search. Prints figures.
void printPageTextFigures(PdfReaderScreen *screen);

} // namespace velira
