#pragma once
// BulletTracer: the bright streak a bullet draws from the muzzle to where it strikes. A bullet that is
// placed at its aimed point in one step has no flight to see, so the streak stands for it: the whole
// path lights up at once, its tail runs after the bullet toward the hit and it thins out to nothing
// within `Seconds`. The streak is the tracer object itself, a unit box (its child's mesh) stretched along
// the path. Shown from the scene's effect pool (the template carries an ObjectDeactivator), so a shot
// makes no objects.
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace game {

class BulletTracer : public eng::Component {
public:
    float Seconds = 0.1f;  // from lighting up to gone
    float Width = 0.05f;   // metres across when it lights up

    void update() override;

    // Lights the streak from `muzzle` to `hit`; the effect pool shows the object.
    void Fly(eng::Vec3 muzzle, eng::Vec3 hit);

    // The streak's ends now (tail first), as its transform spans them.
    eng::Vec3 tail() const;
    eng::Vec3 head() const;

private:
    void place();

    eng::Vec3 from_;
    eng::Vec3 to_;
    float elapsed_ = 0;
};

}  // namespace game
