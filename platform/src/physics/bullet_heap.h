// Bullet's heap: free lists by size for every block Bullet takes.
#pragma once

namespace engine::detail {

// Fills the lists ahead, once per process.
void StockBulletHeap();

}  // namespace engine::detail
