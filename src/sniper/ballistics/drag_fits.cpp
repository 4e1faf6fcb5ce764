/*
 * Turns drag-fit text into velocity bands for each model and finds the band for a speed.
 * parseDragFits checks the rows and sorts the bands by falling lower bound, the order that
 * bandFor's first-match search depends on. The live table is loaded by the first dragFitTable call
 * and overwritten in place by a reload, so a reference to the table stays valid while pointers to
 * its bands do not.
 */
#include "sniper/ballistics/drag_fits.h"

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "sniper/ballistics/text_rows.h"

#include <algorithm>
#include <optional>
#include <string>

namespace game {
namespace {

std::optional<std::size_t> modelIndex(std::string_view name) {
    for (std::size_t i = 0; i < kDragModelCount; ++i) {
        if (kDragModelNames[i] == name) return i;
    }
    return std::nullopt;
}

DragFitTable& liveTable() {
    static DragFitTable table;
    return table;
}

bool& liveTableLoaded() {
    static bool loaded = false;
    return loaded;
}

}  // namespace

const DragBand* DragFitTable::bandFor(std::size_t model, double velocityFps) const {
    if (model >= kDragModelCount) return nullptr;
    // With bounds 2000, 1000 and 0, a speed of 1000 passes over the first two and takes the band
    // starting at 0; a speed of 0 finds none.
    for (const DragBand& band : bands[model]) {
        if (velocityFps > band.lowerBoundFps) return &band;
    }
    return nullptr;
}

DragFitTable parseDragFits(std::string_view text, std::string_view sourceName) {
    DragFitTable table;
    forEachTextRow(text, [&](const TextRow& row) {
        // A row with surplus fields fails here as well as a short one, since the count includes
        // the excess.
        if (row.count != 4) {
            logSkippedRow(sourceName, row.lineNumber, "expected 4 fields (model, lower bound, A, M)");
            return;
        }
        const auto model = modelIndex(row.fields[0]);
        if (!model) {
            logSkippedRow(sourceName, row.lineNumber, "unknown drag model \"" + std::string(row.fields[0]) + "\"");
            return;
        }
        DragBand band;
        if (!parseNumber(row.fields[1], band.lowerBoundFps) || !parseNumber(row.fields[2], band.a) ||
            !parseNumber(row.fields[3], band.m)) {
            logSkippedRow(sourceName, row.lineNumber, "a field is not a number");
            return;
        }
        // Zero is allowed, so the lowest band can reach down to any positive speed.
        if (band.lowerBoundFps < 0) {
            logSkippedRow(sourceName, row.lineNumber, "negative lower bound");
            return;
        }
        auto& bands = table.bands[*model];
        // The first row for a bound wins. A second band with the same bound could not be reached
        // by bandFor, which stops at the first match.
        const bool repeated = std::any_of(bands.begin(), bands.end(), [&](const DragBand& b) {
            return b.lowerBoundFps == band.lowerBoundFps;
        });
        if (repeated) {
            logSkippedRow(sourceName, row.lineNumber, "lower bound given twice for " + std::string(row.fields[0]));
            return;
        }
        bands.push_back(band);
    });
    for (std::size_t i = 0; i < kDragModelCount; ++i) {
        auto& bands = table.bands[i];
        std::sort(bands.begin(), bands.end(),
                  [](const DragBand& a, const DragBand& b) { return a.lowerBoundFps > b.lowerBoundFps; });
        if (bands.empty()) {
            eng::log::warning("Drag fits " + std::string(sourceName) + ": no rows for " +
                              std::string(kDragModelNames[i]) + ", it flies without drag");
        }
    }
    return table;
}

const DragFitTable& dragFitTable() {
    if (!liveTableLoaded()) reloadDragFitTable();
    return liveTable();
}

void reloadDragFitTable() {
    // Set before the read, so a missing asset is not looked up again on each dragFitTable call.
    liveTableLoaded() = true;
    const auto text = eng::readAssetText(kDragFitsAsset);
    // A missing asset has already been logged by the asset layer; the bullets then fly without drag.
    liveTable() = text ? parseDragFits(*text, kDragFitsAsset) : DragFitTable{};
}

}  // namespace game
