#pragma once
// Takes the screenshots asked for on the command line, each after its frame has been drawn.
#include <vector>

#include "platform/app/options.h"

namespace eng {

class ScreenshotQueue {
public:
    explicit ScreenshotQueue(std::vector<ScreenshotRequest> requests) : requests_(std::move(requests)) {}
    void afterFrame(int frame);

private:
    std::vector<ScreenshotRequest> requests_;
};

}  // namespace eng
