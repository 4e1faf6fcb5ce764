#pragma once
// A component that writes every contact and trigger callback it hears to one shared log, for the physics
// tests: "Receiver:Phase(Other)", where a receiver's repeats of its last line for one other (stays) collapse
// to one.
#include <map>
#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/scene/type_info.h"

struct ContactLog {
    std::vector<std::string> lines;
    std::map<std::string, std::string> lastLineOf;  // per receiver and other
    // The lines since the last take.
    std::vector<std::string> take() {
        auto out = lines;
        lines.clear();
        return out;
    }
};
inline ContactLog contactLog;

struct ContactListener : eng::Component {
    bool removeOtherOnEnter = false;
    eng::Collision firstEnter;
    void note(const std::string& phase, const eng::GameObject& other) {
        const std::string line = gameObject().name() + ":" + phase + "(" + other.name() + ")";
        std::string& last = contactLog.lastLineOf[gameObject().name() + other.name()];
        if (last != line) contactLog.lines.push_back(line);
        last = line;
    }
    void onCollisionEnter(const eng::Collision& c) override {
        note("Enter", *c.gameObject);
        EXPECT_FALSE(c.contacts.empty());
        if (!firstEnter.collider) firstEnter = c;
        if (removeOtherOnEnter) gameObject().world()->destroyNow(*c.collider);
    }
    void onCollisionStay(const eng::Collision& c) override { note("Stay", *c.gameObject); }
    void onCollisionExit(const eng::Collision& c) override { note("Exit", *c.gameObject); }
    void onTriggerEnter(eng::Collider& other) override { note("TriggerEnter", other.gameObject()); }
    void onTriggerStay(eng::Collider& other) override { note("TriggerStay", other.gameObject()); }
    void onTriggerExit(eng::Collider& other) override { note("TriggerExit", other.gameObject()); }
};

// Registers the listener and starts an empty log.
inline void startContactLog() {
    eng::registerType<ContactListener>("ContactListener");
    contactLog = {};
}
