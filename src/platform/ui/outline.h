#pragma once
// An outline around every graphic of its object (images, raw images, texts, map layers alike): each is
// drawn four more times behind itself, moved diagonally by `effectDistance` canvas units, in
// `effectColor` with its own alpha (so it fades with the graphic and its canvas group). Switch it on and
// off at run time with the component's enabled flag.
#include <array>

#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace eng {

struct UiDrawList;

class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
};

// The four diagonal offsets of an outline `distance` out (a text's own outline uses them too).
std::array<Vec2, 4> outlineOffsets(Vec2 distance);

// Appends one graphic's triangles (`shape`) to `out` outlined: the four coloured copies `distance` pixels
// out, then the shape itself, each keeping its batches' textures and stencil states.
void appendOutlined(const UiDrawList& shape, Color effectColor, Vec2 distance, UiDrawList& out);

}  // namespace eng
