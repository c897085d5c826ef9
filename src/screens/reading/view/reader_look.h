#pragma once

#include <QColor>
#include <QString>

namespace velira {

// The reader's two presentations. Both keep the page dark: focus mode only
// blends the hint strip into the page and slims it.
struct ReaderLook
{
    QColor page;
    QColor strip;
    QColor hintText;
    int stripHeight;
    QString modeIcon; // the mode the button switches to
    QString modeTooltip;
};

ReaderLook readerLook(bool focusMode);

// The colours of the document view: the backdrop around the pages, the
// paper under a page not drawn yet, the marks laid over pages and the
// controls of its bars.
struct ReaderPageLook
{
    QColor backdrop;
    QColor paper;
    QColor searchHit;
    QColor currentHit;
    QColor currentHitOutline;
    QColor readAloud;
    QColor controls;
};

ReaderPageLook readerPageLook();

} // namespace velira
