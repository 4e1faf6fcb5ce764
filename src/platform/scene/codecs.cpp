// Codecs of the plain value types, enums and records (references: load_context.cpp).
#include "platform/scene/codecs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/geometry.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/scene/load_context.h"
#include "platform/scene/type_info.h"

namespace eng {

namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// 0.1 shows as 0.1. That never needs more than 24 characters, so the buffer is large enough.
std::string shortest(double v) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

bool readFloat(float& out, const DataNode& node, LoadContext& ctx) {
    if (!node.isNumber()) return detail::expected(ctx, "number", node);
    const double v = node.asNumber();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. The test
    // must come before the cast, since converting a double beyond float's range is undefined; 1e39
    // stops here.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        return detail::refuse(ctx, "number " + shortest(v) + " is out of range for a float");
    out = static_cast<float>(v);
    return true;
}

// "[x, y, z] or {"x", "y", "z"}" for the warning line.
std::string shapeOf(std::initializer_list<const char*> names, std::size_t required) {
    // Optional names go in inner brackets. For r, g, b, a with 3 required, the "[" is added after
    // b and the result is [r, g, b[, a]] or {"r", "g", "b", "a"}.
    std::string list, keys;
    std::size_t i = 0;
    for (const char* n : names) {
        const char* sep = i ? ", " : "";
        list += sep + std::string(n);
        keys += sep + std::string("\"") + n + "\"";
        if (++i == required && required < names.size()) list += "[";
    }
    if (required < names.size()) list += "]";
    std::string shape(1, '[');
    shape += list;
    shape += "] or {";
    shape += keys;
    shape += '}';
    return shape;
}

// A fixed number of floats as a list in order, or as an object with exactly those members. The first
// `required` are needed; the others keep what `out` holds. `out` is left alone when the data is refused.
bool readFloats(float* out, std::initializer_list<const char*> names, std::size_t required, const DataNode& node,
                LoadContext& ctx) {
    const auto refuseShape = [&] { return detail::expected(ctx, shapeOf(names, required), node); };
    // Puts the member's name in front of the problem that readFloat has just left in ctx, so it
    // may only be called straight after a failed read.
    const auto refuseItem = [&](const char* name) {
        return detail::refuse(ctx, std::string(name) + ": " + ctx.problem);
    };
    // Work is done on a copy, so a failure halfway leaves `out` untouched. Starting from the
    // values in `out` is what lets omitted optional items keep their defaults. The array has four
    // slots, so callers may pass no more than four names.
    float values[4];
    std::copy(out, out + names.size(), values);
    if (node.isArray()) {
        // Any length from `required` to the full count is accepted; items fill the slots from the
        // front, so only trailing ones can be left out.
        if (node.size() < required || node.size() > names.size()) return refuseShape();
        for (std::size_t i = 0; i < node.size(); ++i)
            if (!readFloat(values[i], node.at(i), ctx)) return refuseItem(names.begin()[i]);
    } else if (node.isObject()) {
        // Counts the members that matched a name, to be compared with the object's size after the
        // loop.
        std::size_t found = 0;
        std::size_t i = 0;
        for (const char* n : names) {
            if (auto member = node.find(n)) {
                if (!readFloat(values[i], *member, ctx)) return refuseItem(n);
                ++found;
            } else if (i < required) {
                return refuseShape();
            }
            ++i;
        }
        // For x, y, z, an object that also has w gives found = 3 against a size of 4 and is
        // refused.
        if (found != node.size()) return refuseShape();  // a member of another name
    } else {
        return refuseShape();
    }
    std::copy(values, values + names.size(), out);
    return true;
}

void writeFloats(std::initializer_list<float> values, JsonWriter& out) {
    out.beginArray();
    for (float v : values) out.value(v);
    out.endArray();
}

bool readKeyframe(Keyframe& key, const DataNode& node, LoadContext& ctx) {
    float v[4] = {0, 0, 0, 0};
    // readFloats would accept a list of three here, leaving an inTangent without its outTangent,
    // so that length is ruled out first. The object form may still give just one tangent; the
    // other stays 0.
    if (node.isArray() && node.size() != 2 && node.size() != 4)
        return detail::expected(ctx, "[time, value] or [time, value, inTangent, outTangent]", node);
    if (!readFloats(v, {"time", "value", "inTangent", "outTangent"}, 2, node, ctx)) return false;
    key = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

// --- Plain values --------------------------------------------------------------------

bool Codec<bool>::read(bool& value, const DataNode& node, LoadContext& ctx) {
    if (!node.isBool()) return detail::expected(ctx, "true or false", node);
    value = node.asBool();
    return true;
}
void Codec<bool>::write(const bool& value, JsonWriter& out) { out.value(value); }

bool Codec<int>::read(int& value, const DataNode& node, LoadContext& ctx) {
    if (!node.isNumber()) return detail::expected(ctx, "number", node);
    // A fraction such as 2.5 is refused rather than cut down to 2.
    if (!node.isInteger()) return detail::refuse(ctx, "expected a whole number, got " + shortest(node.asNumber()));
    value = static_cast<int>(node.asNumber());
    return true;
}
void Codec<int>::write(const int& value, JsonWriter& out) { out.value(value); }

bool Codec<float>::read(float& value, const DataNode& node, LoadContext& ctx) { return readFloat(value, node, ctx); }
void Codec<float>::write(const float& value, JsonWriter& out) { out.value(value); }

bool Codec<double>::read(double& value, const DataNode& node, LoadContext& ctx) {
    if (!node.isNumber()) return detail::expected(ctx, "number", node);
    value = node.asNumber();
    return true;
}
void Codec<double>::write(const double& value, JsonWriter& out) { out.value(value); }

bool Codec<std::string>::read(std::string& value, const DataNode& node, LoadContext& ctx) {
    if (!node.isString()) return detail::expected(ctx, "text", node);
    value = node.asString();
    return true;
}
void Codec<std::string>::write(const std::string& value, JsonWriter& out) { out.value(value); }

bool Codec<Vec2>::read(Vec2& value, const DataNode& node, LoadContext& ctx) {
    float v[2] = {};
    if (!readFloats(v, {"x", "y"}, 2, node, ctx)) return false;
    value = {v[0], v[1]};
    return true;
}
void Codec<Vec2>::write(const Vec2& v, JsonWriter& out) { writeFloats({v.x, v.y}, out); }

bool Codec<Vec3>::read(Vec3& value, const DataNode& node, LoadContext& ctx) {
    float v[3] = {};
    if (!readFloats(v, {"x", "y", "z"}, 3, node, ctx)) return false;
    value = {v[0], v[1], v[2]};
    return true;
}
void Codec<Vec3>::write(const Vec3& v, JsonWriter& out) { writeFloats({v.x, v.y, v.z}, out); }

bool Codec<Vec4>::read(Vec4& value, const DataNode& node, LoadContext& ctx) {
    float v[4] = {};
    if (!readFloats(v, {"x", "y", "z", "w"}, 4, node, ctx)) return false;
    value = {v[0], v[1], v[2], v[3]};
    return true;
}
void Codec<Vec4>::write(const Vec4& v, JsonWriter& out) { writeFloats({v.x, v.y, v.z, v.w}, out); }

// A list is Euler degrees [x, y, z]; an object is the quaternion itself {x, y, z, w}.
bool Codec<Quat>::read(Quat& value, const DataNode& node, LoadContext& ctx) {
    // The node's kind decides the meaning, so a list of four numbers is not taken as a quaternion:
    // readFloats refuses it for having more than three items.
    if (node.isArray()) {
        float e[3] = {0, 0, 0};
        if (!readFloats(e, {"x", "y", "z"}, 3, node, ctx)) return false;
        value = euler(e[0], e[1], e[2]);
        return true;
    }
    // Checked before readFloats so that the message offers both forms; readFloats would name only
    // the quaternion.
    if (!node.isObject()) return detail::expected(ctx, "Euler degrees [x, y, z] or {\"x\", \"y\", \"z\", \"w\"}", node);
    float v[4] = {};
    if (!readFloats(v, {"x", "y", "z", "w"}, 4, node, ctx)) return false;
    const Quat q{v[0], v[1], v[2], v[3]};
    // A zero quaternion has no direction, so normalising it could not give a rotation.
    if (isZero(q) || !isFinite(q)) return detail::refuse(ctx, "a zero rotation");
    // A unit quaternion is kept bit for bit, so written rotations read back the same.
    value = std::fabs(dot(q, q) - 1.0f) > 1e-6f ? normalize(q) : q;
    return true;
}
void Codec<Quat>::write(const Quat& q, JsonWriter& out) {
    // Written as an object because read() takes a list as Euler degrees.
    out.beginObject().key("x").value(q.x).key("y").value(q.y).key("z").value(q.z).key("w").value(q.w).endObject();
}

bool Codec<Color>::read(Color& value, const DataNode& node, LoadContext& ctx) {
    if (node.isString()) {
        const auto c = Color::fromHex(node.asString());
        if (!c) return detail::refuse(ctx, "expected \"#RRGGBB\" or \"#RRGGBBAA\", got " + quoted(node.asString()));
        value = *c;
        return true;
    }
    // Objects stop here, although readFloats could read them: a colour is either a list or a hex
    // string.
    if (!node.isArray()) return detail::expected(ctx, "[r, g, b, a] or \"#RRGGBB(AA)\"", node);
    float v[4] = {0, 0, 0, 1};  // alpha 1 unless given
    // Only three items are required, so [1, 0, 0] is opaque red, with the alpha coming from the 1
    // already in v.
    if (!readFloats(v, {"r", "g", "b", "a"}, 3, node, ctx)) return false;
    value = {v[0], v[1], v[2], v[3]};
    return true;
}
void Codec<Color>::write(const Color& c, JsonWriter& out) { writeFloats({c.r, c.g, c.b, c.a}, out); }

bool Codec<Rect>::read(Rect& value, const DataNode& node, LoadContext& ctx) {
    float v[4] = {};
    if (!readFloats(v, {"x", "y", "width", "height"}, 4, node, ctx)) return false;
    value = {v[0], v[1], v[2], v[3]};
    return true;
}
void Codec<Rect>::write(const Rect& r, JsonWriter& out) { writeFloats({r.x, r.y, r.width, r.height}, out); }

// A list of keys, each [time, value], [time, value, inTangent, outTangent] or an object of those names.
bool Codec<AnimationCurve>::read(AnimationCurve& value, const DataNode& node, LoadContext& ctx) {
    if (!node.isArray()) return detail::expected(ctx, "a list of keys [time, value, inTangent, outTangent]", node);
    // Keys are gathered in a separate curve, so one bad key leaves `value` as it was.
    AnimationCurve curve;
    for (std::size_t i = 0; i < node.size(); ++i) {
        Keyframe key;
        if (!readKeyframe(key, node.at(i), ctx)) {
            // Adds the key's index in front of the problem from readKeyframe, so the message tells
            // which entry of a long list is wrong.
            ctx.problem = "key " + std::to_string(i) + ": " + ctx.problem;
            return false;
        }
        curve.keys.push_back(key);
    }
    // Keys may be listed in any order in the data; they are put in order here, once all are read.
    curve.sortKeys();
    value = std::move(curve);
    return true;
}
void Codec<AnimationCurve>::write(const AnimationCurve& curve, JsonWriter& out) {
    out.beginArray();
    for (const Keyframe& k : curve.keys) writeFloats({k.time, k.value, k.inTangent, k.outTangent}, out);
    out.endArray();
}

// --- Enums ---------------------------------------------------------------------------

namespace detail {

void setEnum(EnumInfo& info, const char* name, std::vector<std::pair<std::string, int64_t>> members) {
    // A name too long for the buffer is cut to leave its last byte alone; a shorter one is padded
    // with zeros, which wipes out what was there before.
    std::strncpy(info.name, name, sizeof info.name - 1);
    info.members = std::move(members);
}

// Accepts a member's exact name, case included, or the number of an existing member. `value` is
// set only on a match. The returns use the comma operator: they assign the value first and then
// give true.
bool readEnum(const EnumInfo& info, int64_t& value, const DataNode& node, LoadContext& ctx) {
    if (node.isString()) {
        const std::string name = node.asString();
        for (const auto& [memberName, memberValue] : info.members)
            if (memberName == name) return value = memberValue, true;
        return refuse(ctx, "no member " + quoted(name) + " in " + info.name);
    }
    if (node.isInteger()) {
        const auto number = static_cast<int64_t>(node.asNumber());
        // Only listed values pass. With members 1 and 2, a combined 3 is refused unless some
        // member has that value.
        for (const auto& member : info.members)
            if (member.second == number) return value = number, true;
        return refuse(ctx, "no member of " + std::string(info.name) + " has the value " + std::to_string(number));
    }
    return expected(ctx, std::string("a member name of ") + info.name, node);
}

void writeEnum(const EnumInfo& info, int64_t value, JsonWriter& out) {
    // When several members share a value, the first one listed gives the name that is written.
    for (const auto& [memberName, memberValue] : info.members)
        if (memberValue == value) {
            out.value(memberName);
            return;
        }
    // A value that matches no member is written as its plain number.
    out.value(value);
}

}  // namespace detail

// --- Records -------------------------------------------------------------------------

struct RecordInfo {
    char name[48] = "record";  // a fixed buffer: field tables keep a pointer to it
    // Stays false until resetRecord runs; readRecord refuses a type in that state.
    bool registered = false;
    std::vector<FieldInfo> fields;
};

const std::vector<FieldInfo>& recordFields(const RecordInfo& info) { return info.fields; }

namespace detail {

// Each call adds another record, which lives until the program ends, so callers can hold on to the
// reference.
RecordInfo& newRecordInfo() {
    static std::deque<RecordInfo> all;  // a deque never moves what it holds
    return all.emplace_back();
}

// Registering a type again starts with an empty field list, so fields do not pile up. The name is
// rewritten in place, which keeps pointers from recordName valid. The copy stops at 47 characters,
// and the last byte stays zero from the initialiser.
void resetRecord(RecordInfo& info, const char* name) {
    std::strncpy(info.name, name, sizeof info.name - 1);
    info.registered = true;
    info.fields.clear();
}

void addRecordField(RecordInfo& info, const char* name, void* (*address)(void*), const FieldCodecOps& ops) {
    // Only the address of `ops` is kept, so the object must outlive the record. `address` is
    // called later with a record's pointer to find this field inside it.
    info.fields.push_back({name, address, &ops});
}

const char* recordName(const RecordInfo& info) { return info.name; }

// Fills the record from an object's members, looking each key up among the registered fields. It
// returns false only when the type is unregistered or the node is not an object. A problem with a
// single field does not stop the others, and a field absent from the data keeps the value it had.
bool readRecord(const RecordInfo& info, void* record, const DataNode& node, LoadContext& ctx,
                std::string_view skipKey) {
    if (!info.registered) return refuse(ctx, "the record type is not registered");
    if (!node.isObject()) return expected(ctx, std::string(info.name) + " (an object)", node);
    node.forEachMember([&](std::string_view key, DataNode value) {
        if (key == skipKey) return;
        // Opened before the lookup so that it covers the unknown-field warning as well as the
        // read; it ends with each member.
        FieldScope scope(ctx, key);
        const auto it =
            std::find_if(info.fields.begin(), info.fields.end(), [&](const FieldInfo& f) { return f.name == key; });
        if (it == info.fields.end()) {
            ctx.warn("unknown field; ignored");
            return;
        }
        readFieldOrWarn(*it->ops, it->address(record), value, ctx);
    });
    return true;
}

// Writes the fields in the order they were registered, including those that still hold their
// defaults.
void writeRecord(const RecordInfo& info, const void* record, JsonWriter& out) {
    out.beginObject();
    for (const FieldInfo& f : info.fields) {
        out.key(f.name);
        // `address` takes a non-const pointer because readRecord and remapRecord change fields
        // through it, hence the const_cast here.
        f.ops->write(f.address(const_cast<void*>(record)), out);
    }
    out.endObject();
}

// Hands each field, in place, to its own remap operation with the same table.
void remapRecord(const RecordInfo& info, void* record, const RemapTable& table) {
    for (const FieldInfo& f : info.fields) f.ops->remap(f.address(record), table);
}

}  // namespace detail

}  // namespace eng
