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

} // namespace velira
