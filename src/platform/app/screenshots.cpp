/*
 * Scans the whole request list after each frame, so several requests for the same frame are all
 * tried.
 */
#include "platform/app/screenshots.h"

#include "platform/core/log.h"
#include "platform/render/screenshot.h"

namespace eng {

void ScreenshotQueue::afterFrame(int frame) {
    for (const ScreenshotRequest& r : requests_)
        if (r.frame == frame && saveScreenshotPNG(r.path)) log::info("Screenshot of frame " + std::to_string(frame) + " written to " + r.path);
}

}  // namespace eng
