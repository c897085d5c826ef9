#pragma once

#include "screens/reading/pages/page_text.h"

#include <atomic>

namespace velira {

class OpenBook;

// The text of `page` with its characters' boxes (see PageText), taken from
// the engine on a worker: the engine is held a few milliseconds at a time,
// so a page being drawn meanwhile waits little. Empty once `stop` is set.
PageText readPageText(OpenBook &book, int page, const std::atomic_bool &stop);

} // namespace velira
