#include "platform/scene/component.h"

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/time/scheduler.h"
#include "platform/time/sequence.h"

namespace eng {

namespace {
GameObject& detachedObject() {
    // Built on first use and shared by every component without an owner, so a change made through
    // one shows through the others.
    static GameObject standIn;
    return standIn;
}
}  // namespace

GameObject& Component::gameObject() const { return owner_ ? *owner_ : detachedObject(); }
Transform& Component::transform() const { return gameObject().transform(); }
std::string_view Component::name() const { return gameObject().name(); }
std::string_view Component::tag() const { return gameObject().tag(); }
bool Component::compareTag(std::string_view t) const { return gameObject().compareTag(t); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored here, so the world sees the new state; without an owner or a
    // world only the flag changes.
    if (owner_ && owner_->world_) owner_->world_->onEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removing_ && owner_ && owner_->activeInHierarchy();
}

void Component::sendMessage(std::string_view method, const Arg& arg) const {
    gameObject().sendMessage(method, arg);
}

namespace {
World* worldOf(const Component& c, const char* what) {
    World* w = c.gameObject().world();
    if (!w) log::error(std::string("Cannot ") + what + " on a component outside the world");
    return w;
}
}  // namespace

void Component::invoke(std::string_view method, float delaySeconds) {
    if (World* w = worldOf(*this, "schedule a call")) w->scheduler().schedule(*this, method, delaySeconds, 0);
}

void Component::invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    // The negated test refuses NaN as well as 0 and below. An interval of 0 is what invoke()
    // passes for a single call.
    if (!(repeatSeconds > 0)) {
        log::error("Repeat interval must be greater than 0 to repeat " + std::string(method));
        return;
    }
    if (World* w = worldOf(*this, "schedule a call")) w->scheduler().schedule(*this, method, delaySeconds, repeatSeconds);
}

void Component::cancelInvoke() {
    if (World* w = gameObject().world()) w->scheduler().cancel(*this, {});
}
void Component::cancelInvoke(std::string_view method) {
    if (World* w = gameObject().world()) w->scheduler().cancel(*this, method);
}
bool Component::isInvoking() const {
    World* w = gameObject().world();
    return w && w->scheduler().isScheduled(*this, {});
}
bool Component::isInvoking(std::string_view method) const {
    World* w = gameObject().world();
    return w && w->scheduler().isScheduled(*this, method);
}

SequenceId Component::startSequence(Sequence&& sequence) {
    World* w = worldOf(*this, "start a sequence");
    // Without a world the sequence is not moved from and the id is 0.
    return w ? w->sequences().start(*this, std::move(sequence)) : 0;
}
void Component::stopSequence(SequenceId id) {
    if (World* w = gameObject().world()) w->sequences().stop(id);
}
void Component::stopAllSequences() {
    if (World* w = gameObject().world()) w->sequences().stopAll(*this);
}

}  // namespace eng
