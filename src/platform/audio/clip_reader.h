#pragma once
// A cursor over one clip's samples, converted to 16-bit interleaved frames. Each playing voice owns one,
// so the same clip can play many times at once at different positions.
#include <cstdint>

namespace eng {

class ClipReader {
public:
    virtual ~ClipReader() = default;
    // Reads up to `frames` frames into `out` (frames * channels values); fewer, down to 0, at the end.
    virtual int read(int16_t* out, int frames) = 0;
    // Moves to `frame` (clamped to the clip).
    virtual void seek(int64_t frame) = 0;
};

}  // namespace eng
