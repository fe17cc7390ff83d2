// The free lists the coroutines' frames come from.
#pragma once

namespace engine::detail {

// Frames of the usual sizes, made with the first runtime: a fight with more blows in the air at
// once than any before (two timers a swing) takes them from the lists.
void StockRoutineFrames();

}  // namespace engine::detail
