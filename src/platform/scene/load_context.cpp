/*
 * Reads references from data files in two passes and builds the warning lines for values that do
 * not fit. During reading, readReference checks a reference's shape and queues it in
 * ctx.references with its location; a template is loaded and assigned at once instead. After all
 * objects of the file exist, resolveReferences looks up each queued target and hands it to
 * assignReference, which stores the object or a fitting component. A codec that refuses a value
 * leaves its reason in ctx.problem, which readFieldOrWarn turns into a single warning.
 */
#include "platform/scene/load_context.h"

#include "platform/core/log.h"
#include "platform/scene/remap.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace eng {

// --- Warning lines ---------------------------------------------------------------------

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

void LoadContext::warn(std::string_view message) const { warnAt(where, fieldPath, message); }

// Empty parts drop out together with their separators: file "a.json", field "hp" and no object
// give `a.json: field "hp": ...`, while neither object nor field gives `a.json: ...` without a
// second colon.
void LoadContext::warnAt(std::string_view atWhere, std::string_view atField, std::string_view message) const {
    std::string line = file + ":";
    if (!atWhere.empty()) {
        line += ' ';
        line += atWhere;
    }
    if (!atField.empty()) {
        line += " field ";
        line += quoted(atField);
    }
    if (!atWhere.empty() || !atField.empty()) line += ':';
    line += ' ';
    line += message;
    log::warning(line);
}

// length_ is taken before the name is appended, so the destructor can cut the path back to it;
// scopes on one context must therefore end in reverse order. The dot is left out at the start of a
// path: "Weapon", then "ammo", gives "Weapon.ammo".
FieldScope::FieldScope(LoadContext& ctx, std::string_view name) : ctx_(ctx), length_(ctx.fieldPath.size()) {
    if (!ctx.fieldPath.empty()) ctx.fieldPath += '.';
    ctx.fieldPath += name;
}

FieldScope::FieldScope(LoadContext& ctx, std::size_t index) : ctx_(ctx), length_(ctx.fieldPath.size()) {
    ctx.fieldPath += '[';
    ctx.fieldPath += std::to_string(index);
    ctx.fieldPath += ']';
}

bool readFieldOrWarn(const FieldCodecOps& ops, void* field, const DataNode& node, LoadContext& ctx) {
    // A reason left by an earlier value would otherwise be reported for this one instead of the
    // plain type mismatch.
    ctx.problem.clear();
    if (ops.read(field, node, ctx)) return true;
    const std::string why =
        ctx.problem.empty() ? "expected " + std::string(ops.typeName) + ", got " + node.kindName() : ctx.problem;
    // Cleared again because this may run inside another codec's read, for instance through
    // readItem, and the outer value must not inherit an item's reason.
    ctx.problem.clear();
    ctx.warn(why + "; kept default");
    return false;
}

// A whole number becomes its decimal text, so 7 and "7" look up the same entry in ctx.ids.
std::optional<std::string> objectId(const DataNode& node) {
    if (node.isString()) return node.asString();
    if (node.isInteger()) return std::to_string(static_cast<int>(node.asNumber()));
    return std::nullopt;
}

namespace detail {

// The constant false lets a codec store its reason and fail in a single return statement.
bool refuse(LoadContext& ctx, std::string problem) {
    ctx.problem = std::move(problem);
    return false;
}

bool expected(LoadContext& ctx, std::string_view what, const DataNode& got) {
    return refuse(ctx, "expected " + std::string(what) + ", got " + got.kindName());
}

// The result is dropped on purpose: a bad item warns under its own index, such as "ammo[2]", and
// does not make the whole list fail.
void readItem(const FieldCodecOps& ops, void* item, const DataNode& node, LoadContext& ctx, std::size_t index) {
    FieldScope scope(ctx, index);
    readFieldOrWarn(ops, item, node, ctx);
}

// --- References ------------------------------------------------------------------------

namespace {
constexpr const char* kReferenceShape =
    "an object id, a path, {\"id\": ...}, {\"path\": ...} or {\"template\": ...} (optionally with \"component\")";

// {"id" | "path" | "template": ..., "component": ...}: false unless exactly one target is named.
bool readTargetObject(const DataNode& node, ReferenceTarget& target, std::optional<std::string>& templatePath) {
    // Counts every key except "component". {"component": "X"} alone ends at 0 and {"id": 1,
    // "path": "A"} at 2, so both are refused.
    int named = 0;
    bool wellFormed = true;
    node.forEachMember([&](std::string_view key, DataNode value) {
        if (key == "component") {
            wellFormed &= value.isString();
            target.component = value.asString();
            return;
        }
        ++named;
        if (key == "id") {
            const auto id = objectId(value);
            wellFormed &= id.has_value();
            target.by = ReferenceTarget::By::Id;
            target.key = id.value_or("");
        } else if (key == "path" || key == "template") {
            wellFormed &= value.isString();
            target.by = ReferenceTarget::By::Path;
            (key == "path" ? target.key : templatePath.emplace()) = value.asString();
        } else {
            wellFormed = false;
        }
    });
    return wellFormed && named == 1;
}
}  // namespace

bool readReference(const ReferenceSlot& slot, const DataNode& node, LoadContext& ctx) {
    // Null needs no lookup, so it empties the field even in files where other references are
    // refused.
    if (node.isNull()) {
        slot.assign(slot.field, {});
        return true;
    }
    if (!ctx.loader) return refuse(ctx, "references can only be set in scene and template files");
    ReferenceTarget target;
    std::optional<std::string> templatePath;
    if (node.isObject()) {
        if (!readTargetObject(node, target, templatePath)) return expected(ctx, kReferenceShape, node);
    } else {
        const auto id = objectId(node);
        if (!id) return expected(ctx, kReferenceShape, node);
        target.key = *id;
        // The number 12 can only be an id, but the text "12" may also be the name of a root
        // object, so resolveReferences tries both for text.
        target.by = node.isNumber() ? ReferenceTarget::By::Id : ReferenceTarget::By::IdOrPath;
    }
    if (templatePath) {
        // The prototype comes straight from the loader, not from this file's objects, so there is
        // nothing to wait for.
        GameObject* prototype = ctx.loader->loadTemplate(*templatePath);
        if (!prototype) return refuse(ctx, "template " + quoted(*templatePath) + " could not be loaded");
        const std::string problem = assignReference(slot, *prototype, target.component);
        return problem.empty() || refuse(ctx, problem);
    }
    // The location is copied because ctx.where and ctx.fieldPath will have moved on when the
    // reference is resolved. The slot is written through later too, so its field must stay in
    // place until then.
    ctx.references.push_back({slot, std::move(target), ctx.where, ctx.fieldPath});
    return true;
}

// Writes the object form that readTargetObject accepts, or null when the handle no longer
// resolves.
void writeReference(Handle target, bool isComponent, JsonWriter& out) {
    Component* component = isComponent ? resolveComponent(target) : nullptr;
    GameObject* object = component ? &component->gameObject() : (isComponent ? nullptr : resolveObject(target));
    if (!object) {
        out.null();
        return;
    }
    std::string path = object->name();
    // Walks up to the root and puts each parent in front: "Leaf", "Child/Leaf", "Root/Child/Leaf".
    for (Transform* t = object->transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    out.beginObject().key("path").value(path);
    if (component) out.key("component").value(component->type().name);
    out.endObject();
}

Handle remapHandle(const RemapTable& table, Handle h, bool isComponent) {
    return isComponent ? table.mapComponent(h) : table.mapObject(h);
}

}  // namespace detail

std::string assignReference(const ReferenceSlot& slot, GameObject& target, std::string_view component) {
    // A slot without a fits test takes the object itself, and a component name given with it is
    // ignored.
    if (!slot.fits) {
        slot.assign(slot.field, target.handle());
        return {};
    }
    const TypeInfo* named = nullptr;
    if (!component.empty()) {
        named = registry::findType(component);
        if (!named) return "unknown component type " + quoted(component);
    }
    // The first match in component order wins. The named type may be a base type, since isA is
    // asked, but the component must also fit the field.
    for (const auto& c : target.components()) {
        if (c->removed() || (named && !c->type().isA(*named)) || !slot.fits(*c)) continue;
        slot.assign(slot.field, c->handle());
        return {};
    }
    return "object " + quoted(target.name()) + " has no " +
           (named ? quoted(named->name) + " component" : std::string("component of the field's type"));
}

namespace {
// A path from one of the file's roots: "Root" or "Root/Child/Leaf".
GameObject* findInFile(const LoadContext& ctx, std::string_view path) {
    // "Root/Child/Leaf" splits into "Root" and "Child/Leaf". Without a slash, substr gets npos and
    // the whole path is the root name.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : ctx.roots) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        // Roots may share a name, so a miss below this one moves on to the next.
        if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}
}  // namespace

void resolveReferences(LoadContext& ctx) {
    using By = ReferenceTarget::By;
    for (const PendingReference& ref : ctx.references) {
        const ReferenceTarget& t = ref.target;
        GameObject* target = nullptr;
        // The order decides ties: an id of the file beats a path in the file, which beats an
        // object already in the world. A pure id never leaves the file, and a pure path skips the
        // ids.
        if (t.by != By::Path)
            if (const auto it = ctx.ids.find(t.key); it != ctx.ids.end()) target = it->second;
        if (!target && t.by != By::Id) target = findInFile(ctx, t.key);
        if (!target && t.by != By::Id) target = ctx.loader->world().find(t.key);
        std::string problem;
        if (!target) {
            problem = (t.by == By::Id ? "no object with id " : "no object at ") + quoted(t.key);
        } else {
            problem = assignReference(ref.slot, *target, t.component);
        }
        if (problem.empty()) continue;
        // assignReference writes nothing when it fails, so a value the field held before is
        // cleared here.
        ref.slot.assign(ref.slot.field, {});
        ctx.warnAt(ref.where, ref.fieldPath, problem + "; left empty");
    }
    ctx.references.clear();
}

}  // namespace eng
