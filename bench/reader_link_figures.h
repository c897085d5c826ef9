#pragma once

namespace velira {

class PdfReaderScreen;

// A click on one of the book's links to its destination page painted
// sharp, beside a page turn through the same book; benchmark helpers, not
// product code. `screen` shows LinkedPdf::sampleBook (its contents page's
// links).
void printLinkJump(PdfReaderScreen *screen);

} // namespace velira
