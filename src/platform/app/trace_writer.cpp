/*
 * Builds one JSON object per frame and appends it to the trace file. writeFrame gets the text from
 * line, which writes the clock and scene name and then either the players' positions or the
 * objects of the current selection. Objects are looked up again for every line, so ones created,
 * renamed or removed between frames are picked up. A named object or a field that cannot be found
 * is written as null, which keeps its key in the line.
 */
#include "platform/app/trace_writer.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/scene/json_writer.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace eng {
namespace {

void writeVec3(JsonWriter& out, const Vec3& v) { out.beginArray().value(v.x).value(v.y).value(v.z).endArray(); }

// Lookups see inactive objects too, so "active" can report false.
const GameObject* findByName(const World& world, std::string_view name) {
    // When several objects share the name, the first one in the world's order is taken.
    for (const auto& o : world.objects())
        if (!o->removed() && o->name() == name) return o.get();
    return nullptr;
}

const GameObject* findByPath(const World& world, std::string_view path) {
    // Expects a slash, which readEntry makes sure of for paths. "City/Car 3" looks for a root
    // object City and then for "Car 3" below it.
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& o : world.objects()) {
        if (o->removed() || o->transform().parent() || o->name() != rootName) continue;
        // Roots may share a name, so a root without the rest of the path does not end the search.
        if (const Transform* t = o->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace

bool TraceWriter::open(const std::string& path) {
    // Binary mode keeps '\n' a single byte on Windows too, and trunc discards an earlier trace of
    // that name.
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) log::error("Could not create the trace file " + path);
    return out_.is_open();
}

void TraceWriter::writeFrame(const World& world, std::string_view sceneName) {
    if (!out_.is_open()) return;
    out_ << line(world, sceneName) << '\n';
    // Flushed line by line, so a run that is killed still leaves the frames written so far.
    out_.flush();
}

std::string TraceWriter::line(const World& world, std::string_view sceneName) {
    JsonWriter out;
    out.beginObject();
    out.key("frame").value(static_cast<int64_t>(Time::frameCount()));
    out.key("time").value(Time::time());
    out.key("timeScale").value(Time::timeScale());
    out.key("scene").value(sceneName);

    // Every path writes exactly one value after the key, null included; a key without a value
    // would break the JSON.
    const auto writeField = [&](const GameObject& object, const TraceField& field) {
        out.key(field.text);
        switch (field.kind) {
            case TraceFieldKind::Position: return writeVec3(out, object.transform().position());
            case TraceFieldKind::Rotation: return writeVec3(out, object.transform().eulerAngles());
            case TraceFieldKind::LocalPosition: return writeVec3(out, object.transform().localPosition());
            case TraceFieldKind::Active: out.value(object.activeInHierarchy()); return;
            case TraceFieldKind::ComponentField: break;
        }
        const TypeInfo* type = registry::findType(field.typeName);
        const FieldInfo* info = type ? type->findField(field.fieldName) : nullptr;
        Component* component = type ? object.getComponent(*type) : nullptr;
        if (!info) {
            // insert reports true only the first time a field text is added. The set outlives the
            // frame, so a wrong field gives one message and not one per frame.
            if (reported_.insert(field.text).second)
                log::error("Trace field " + field.text + ": " +
                           (type ? "the type has no field " + field.fieldName : "no component type " + field.typeName));
            out.null();
        } else if (!component) {
            // The field exists but this object lacks the component, as can happen among objects
            // sharing a tag, so nothing is logged.
            out.null();
        } else {
            info->ops->write(info->address(static_cast<void*>(component)), out);
        }
    };
    // Objects found by tag share one array and need their name to be told apart; a single target
    // is already identified by its key.
    const auto writeObject = [&](const GameObject& object, const TraceEntry& entry, bool withName) {
        out.beginObject();
        if (withName) out.key("name").value(object.name());
        for (const TraceField& field : entry.fields) writeField(object, field);
        out.endObject();
    };

    if (selection_.entries.empty()) {
        std::vector<GameObject*> players;
        world.findAllWithTag("Player", players);
        out.key("players").beginArray();
        for (const GameObject* p : players) writeVec3(out, p->transform().position());
        out.endArray();
    } else {
        out.key("objects").beginObject();
        for (const TraceEntry& entry : selection_.entries) {
            out.key(entry.text);
            if (entry.kind == TraceTargetKind::Tag) {
                out.beginArray();
                // A tag that matches nothing gives an empty array, not null.
                for (const auto& o : world.objects())
                    if (!o->removed() && o->compareTag(entry.lookup)) writeObject(*o, entry, true);
                out.endArray();
                continue;
            }
            const GameObject* object = entry.kind == TraceTargetKind::Name ? findByName(world, entry.lookup)
                                                                            : findByPath(world, entry.lookup);
            if (object) writeObject(*object, entry, false);
            else out.null();
        }
        out.endObject();
    }
    out.endObject();
    return out.take();
}

}  // namespace eng
