#pragma once

#include "ui/theme.h"

#include <QRgb>

namespace velira::roles {

// Colours shared by the catalog, library, profile and club screens.
inline constexpr QRgb accentGold = Theme::accentGold; // titles, prices, icons on dark circles
inline constexpr QRgb lightGold = Theme::lightGold;   // categories, placeholder and shortcut icons
inline constexpr QRgb mutedText = Theme::mutedText;   // secondary lines, hints, empty-list texts
inline constexpr QRgb darkPanel = Theme::darkPanel;   // cover backgrounds, introductions, icon circles
inline constexpr QRgb errorRed = Theme::errorRed;

} // namespace velira::roles
