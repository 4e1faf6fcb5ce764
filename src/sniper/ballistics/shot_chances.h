#pragma once
// The per-shot draws of the rifle: whether a shot is first checked for a bullet-time target, and
// whether a real shot shows a tracer. Both draw from the gameplay stream only when the other
// conditions allow the feature, so switching a feature off never shifts later draws of a seed.
namespace game {

bool rollBulletTimeCheck(bool hasBulletTimeBullet, bool bulletTimeEnabled, bool hasStartSubscriber, float chance);
// Never for a bullet-time check (it is not shown); chance 1 and 0 are certain and draw nothing.
bool rollTracer(bool bulletTimeCheck, bool tracersEnabled, float chance);

}  // namespace game
