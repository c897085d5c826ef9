/*
 * Gives the reader's fixed colours, sizes and mode button texts as plain values, built anew on
 * each call with no shared state. Colours are written 0xAARRGGBB, with the opacity first.
 */
#include "reader_look.h"

#include "ui/theme.h"

namespace velira {

ReaderLook readerLook(bool focusMode)
{
    if (focusMode) {
        return ReaderLook {
            .page = QColor::fromRgba(0xFF171513),
            .strip = QColor::fromRgba(0xFF171513), // blends into the page
            .hintText = QColor::fromRgba(0xB3FFFFFF), // white at 70 %
            .stripHeight = 24,
            .modeIcon = QStringLiteral("light_mode_outline"),
            .modeTooltip = QStringLiteral("Modo claro"),
        };
    }
    return ReaderLook {
        .page = QColor::fromRgba(0xFF181818),
        .strip = QColor::fromRgba(0xFF111111),
        .hintText = QColor::fromRgba(0xFFB6B0A4),
        .stripHeight = 36,
        .modeIcon = QStringLiteral("dark_mode_outline"),
        .modeTooltip = QStringLiteral("Modo foco"),
    };
}

// The marks are translucent so the page shows through: 0x66 is 102 of 255, or 40 % opaque, for a
// hit, 0x99 is 60 % for the current one and 0x55 is 33 % for read-aloud.
ReaderPageLook readerPageLook()
{
    return ReaderPageLook {
        .backdrop = QColor::fromRgba(0xFF181818),
        .paper = Qt::white,
        .searchHit = QColor::fromRgba(0x66E5B95F),
        .currentHit = QColor::fromRgba(0x99FF9F1A),
        .currentHitOutline = QColor::fromRgba(Theme::accentGold),
        .readAloud = QColor::fromRgba(0x553D8BFD),
        .controls = QColor::fromRgba(Theme::accentGold),
    };
}

} // namespace velira
