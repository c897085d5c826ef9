#include "speaker.h"

namespace velira {

Speaker::~Speaker() = default;

} // namespace velira
