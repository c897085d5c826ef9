#pragma once

#include "sample_data.h"

#include <map>
#include <mutex>
#include <string>

namespace velira::standin {

// Draws a PNG cover for a sample book that has no picture of its own,
// in colours that follow from the book's identifier.
class CoverPainter
{
public:
    // PNG bytes, drawn once per book and kept in memory.
    std::string png(const Book &book);

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_cache;
};

} // namespace velira::standin
