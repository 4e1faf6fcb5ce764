#pragma once

namespace eng {
// Objects live on one of 32 layers (0..31); queries and the collision matrix use bit masks of them.
inline constexpr int kLayerCount = 32;
}  // namespace eng
