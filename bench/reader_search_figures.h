#pragma once

namespace velira {

class PdfReaderScreen;

// The search in the reader open in `screen`: on the generated 1,000 pages,
// how late a 1 ms timer on the user-interface thread runs while a search
// for a rare word reads the whole book, beside the same timer with nothing
// running; on the 300 pages set close, a search for "a": how long until it
// has read the book, the longest a probe thread waited for the engine
// meanwhile, and the same timer's lateness. Print figures.
void printSearchLateness(PdfReaderScreen *screen);
void printCommonWordSearch(PdfReaderScreen *screen);
// On the generated 1,000 pages, a Portuguese word with accents: its hits
// typed exactly with the accents told apart, and typed without them.
void printFoldedSearch(PdfReaderScreen *screen);

} // namespace velira
