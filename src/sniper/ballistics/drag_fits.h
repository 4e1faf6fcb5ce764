#pragma once
// The published piecewise power-law fits of the standard G drag functions: per model, velocity bands
// with retardation (ft/s^2) = A * v^M / BC for v (ft/s) above the band's lower bound. The rows are
// data (assets/ballistics/drag-fits.tsv: model, lower bound, A, M), read once through the asset layer.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace game {

// G1, G2, G5, G6, G7, G8 in this order (the order of BallisticsUtility::DragGModel).
inline constexpr std::size_t kDragModelCount = 6;
inline constexpr std::array<std::string_view, kDragModelCount> kDragModelNames{"G1", "G2", "G5", "G6", "G7", "G8"};
inline constexpr std::string_view kDragFitsAsset = "ballistics/drag-fits.tsv";

struct DragBand {
    double lowerBoundFps = 0;
    double a = 0;
    double m = 0;
};

struct DragFitTable {
    // Per model, highest lower bound first.
    std::array<std::vector<DragBand>, kDragModelCount> bands;

    // The band whose lower bound v is strictly above (a v exactly on a bound belongs to the band
    // below it); null for a model index out of range or a v at or below the lowest bound.
    const DragBand* bandFor(std::size_t model, double velocityFps) const;
};

// Bad rows (unknown model, missing or non-numeric fields, negative bound, a bound given twice) are
// logged with their line number and skipped; a model left without rows is logged once.
DragFitTable parseDragFits(std::string_view text, std::string_view sourceName);

// The table the game flies with, read from kDragFitsAsset on first use. A missing asset (logged by
// the asset layer) leaves every model without drag.
const DragFitTable& dragFitTable();
// Reads the asset again (for a changed asset root).
void reloadDragFitTable();

}  // namespace game
