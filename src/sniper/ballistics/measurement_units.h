#pragma once
// The unit an asset was authored in. It only labels the authored values: the flight reads the metric
// fields and never branches on it.

namespace game {

enum class MeasurementUnits { Imperial = 0, Metric = 1 };

}  // namespace game
