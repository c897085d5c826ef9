#pragma once

namespace velira {

// How the pages are coloured in the reader.
enum class Paper { Original, Sepia, Night };

} // namespace velira
