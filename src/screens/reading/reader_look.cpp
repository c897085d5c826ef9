/*
 * Returns one of two fixed looks, filled in by position, so a field added to ReaderLook or moved
 * there must change in both; focus mode's hint text is white at about 70 % opacity (0xB3 of 0xFF).
 */
#include "reader_look.h"

namespace velira {

ReaderLook readerLook(bool focusMode)
{
    if (focusMode)
        return {QColor::fromRgba(0xFF171513), QColor::fromRgba(0xFF171513), QColor::fromRgba(0xB3FFFFFF), 24,
                QStringLiteral("light_mode_outline"), QStringLiteral("Modo claro")};
    return {QColor::fromRgba(0xFF181818), QColor::fromRgba(0xFF111111), QColor::fromRgba(0xFFB6B0A4), 36,
            QStringLiteral("dark_mode_outline"), QStringLiteral("Modo foco")};
}

} // namespace velira
