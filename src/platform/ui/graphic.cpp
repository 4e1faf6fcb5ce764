/*
 * Brings image and text settings back into range, logging a warning when a fill origin or font
 * size has to be replaced.
 */
#include "platform/ui/graphic.h"

#include "platform/core/log.h"
#include "platform/math/mathf.h"

namespace eng {

void Image::setFillAmount(float amount) { fillAmount_ = mathf::clamp01(amount); }

void Image::onValidate() {
    setFillAmount(fillAmount_);
    // The valid range follows the fill method: origin 3 is kept for Radial360 but becomes 0 for
    // Horizontal.
    const int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
    if (fillOrigin < 0 || fillOrigin >= origins) {
        log::warning("Image on \"" + std::string(name()) + "\": fill origin " + std::to_string(fillOrigin) +
                     " does not exist for its fill method; using 0");
        fillOrigin = 0;
    }
}

void Text::onValidate() {
    if (fontSize < 1) {
        log::warning("Text on \"" + std::string(name()) + "\": font size " + std::to_string(fontSize) + " is too small; using 1");
        fontSize = 1;
    }
}

}  // namespace eng
