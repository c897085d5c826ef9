#pragma once

namespace velira {

// Large blocks (page images, decoded covers) go back to the system when
// freed. glibc raises its threshold for mapping a block on its own after a
// large one is freed; from then on images of several MB come from the heap
// and stay resident after the reader closes (about 60 MB more after twenty
// openings of an illustrated book). Call once, first thing in main. Other C
// libraries return such blocks already; there it does nothing.
void returnLargeBlocksToSystem();

} // namespace velira
