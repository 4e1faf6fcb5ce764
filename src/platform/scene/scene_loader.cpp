/*
 * Turns a parsed document of objects into live objects of a world and keeps one prototype per
 * template path. Both instantiate and loadTemplate drive a Build: it walks the tree depth first,
 * creates objects and components, collects what has to wait, and applies that in finish, which
 * must run after the walk. A "template" key leads from Build::object back into loadTemplate, which
 * runs a Build of its own, so templates nest by recursion, with templatesLoading_ stopping cycles.
 * Only instantiate goes on to activate what it made; a prototype stops after finish.
 */
#include "platform/scene/scene_loader.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/remap.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace eng {

namespace {
// Bounds the recursion between Build::objects and Build::object. Roots have depth 0 and only a
// depth above 64 is refused, so 65 levels are accepted.
constexpr int kMaxDepth = 64;

// The gate both read and parse go through. Code further on dereferences root().find("objects")
// without a check and relies on this having passed; an empty list passes too.
bool hasSceneShape(const DataDocument& doc) {
    const DataNode root = doc.root();
    const auto objects = root.find("objects");
    if (objects && objects->isArray()) return true;
    // Picks the most telling reason: the kind of a root that is not an object, the kind of a wrong
    // "objects" value, or that the key is absent.
    const std::string got = !root.isObject() ? root.kindName()
                            : objects        ? std::string("\"objects\" as ") + objects->kindName()
                                             : "no \"objects\"";
    log::error(doc.path() + ": expected {\"objects\": [...]}, got " + got + "; nothing loaded");
    return false;
}

// Keeps `item` in `list` exactly when `wanted` (each object and component at most once).
template <class T>
void keepListed(std::vector<T*>& list, T* item, bool wanted) {
    // The last value wins: a false followed by a true for the same item takes it out of the list
    // again.
    const auto it = std::find(list.begin(), list.end(), item);
    if (wanted && it == list.end()) list.push_back(item);
    if (!wanted && it != list.end()) list.erase(it);
}

// The `n`th component (from 0) whose type is exactly `type`.
Component* nthComponent(const GameObject& object, const TypeInfo& type, int n) {
    // The && chain lowers n only on a component of the right type. With n = 1 the first match
    // compares 1 and leaves 0, and the second match compares 0 and is returned.
    for (const auto& c : object.components())
        if (&c->type() == &type && n-- == 0) return c.get();
    return nullptr;
}
}  // namespace

// One file's load: everything is created first without callbacks; active and enabled flags that are off
// are applied once everything exists (switching them on mid-load would start callbacks early).
struct SceneLoader::Build {
    Build(SceneLoader& l, std::string file) : loader(l), world(l.world_), ctx(std::move(file)) { ctx.loader = &l; }

    SceneLoader& loader;
    World& world;
    LoadContext ctx;
    // Filled by property() and switched off in finish, never during the walk.
    std::vector<GameObject*> inactive;
    std::vector<Component*> disabled;
    std::vector<Component*> loaded;  // file order, for onValidate

    // Returns just the objects that could be made, so the result may be shorter than the list.
    // Positions in messages come from the list index and still match the file after a skipped
    // entry.
    std::vector<GameObject*> objects(const DataNode& list, Transform* parent, const std::string& parentPath,
                                     int depth) {
        std::vector<GameObject*> made;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // An empty parent path marks the top level. The third child of Robot/Arm is labelled
            // as child 2 of that path, since counting starts at 0.
            const std::string entry = parentPath.empty()
                                          ? "entry " + std::to_string(i) + " of \"objects\""
                                          : "child " + std::to_string(i) + " of object " + quoted(parentPath);
            if (GameObject* o = object(list.at(i), parent, parentPath, depth, entry)) made.push_back(o);
        }
        return made;
    }

    // Makes one object and its whole subtree; null means nothing was made of the entry, children
    // included. The order is fixed whatever the order of keys in the file: base object, name, own
    // properties, components, children.
    GameObject* object(const DataNode& node, Transform* parent, const std::string& parentPath, int depth,
                       const std::string& entry) {
        if (!node.isObject()) {
            ctx.warnAt(entry, {}, std::string("expected an object, got ") + node.kindName() + "; skipped");
            return nullptr;
        }
        // Tested before anything is created, so an entry that is too deep leaves no half-built
        // object behind.
        if (depth > kMaxDepth) {
            ctx.warnAt(entry, {}, "objects nested more than " + std::to_string(kMaxDepth) + " deep; skipped");
            return nullptr;
        }
        GameObject* o = nullptr;
        const auto templatePath = node.find("template");
        if (templatePath) {
            // May read and build another file before returning. A value that is not text ends in
            // the same warning as a file that cannot be used.
            GameObject* prototype = templatePath->isString() ? loader.loadTemplate(templatePath->asString()) : nullptr;
            if (!prototype) {
                ctx.warnAt(entry, "template", "no usable template; object skipped");
                return nullptr;
            }
            o = &copyOf(*prototype, parent);
        } else {
            o = &world.createObjectForLoad("GameObject", parent);
        }
        // The name comes first because the path used in every later message is built from it: Arm
        // under Robot reports as Robot/Arm. property() meets the key again and warns there if the
        // value is of the wrong kind.
        if (const auto name = node.find("name"); name && name->isString()) o->setName(name->asString());
        const std::string path = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
        // Children overwrite this when they are built, so everything reported about this object
        // has to come before the recursion into its children.
        ctx.where = "object " + quoted(path);
        node.forEachMember([&](std::string_view key, DataNode value) {
            FieldScope scope(ctx, key);
            property(*o, key, value);
        });
        if (const auto list = node.find("components")) components(*o, *list, templatePath.has_value());
        if (const auto list = node.find("children")) {
            if (list->isArray()) {
                // The returned list is dropped: children are reachable through their parent's
                // transform, and only roots are handed back to the caller.
                objects(*list, &o->transform(), path, depth + 1);
            } else {
                ctx.warnAt(ctx.where, "children",
                           std::string("expected a list, got ") + list->kindName() + "; skipped");
            }
        }
        return o;
    }

    // Applies one key of an object entry. The three keys skipped at the top are handled by
    // object() itself, and a value that cannot be read leaves the object as it was.
    void property(GameObject& o, std::string_view key, const DataNode& value) {
        if (key == "template" || key == "components" || key == "children") return;
        Transform& t = o.transform();
        if (key == "id") {
            const auto id = objectId(value);
            if (!id) {
                ctx.warn(std::string("expected text or a whole number, got ") + value.kindName() + "; ignored");
            } else if (!ctx.ids.emplace(*id, &o).second) {
                // emplace does not overwrite, so the first object to claim an id keeps it and the
                // later one goes without.
                ctx.warn("id " + quoted(*id) + " is already taken in this file; ignored");
            }
        } else if (key == "name" || key == "tag") {
            std::string text;
            if (!readFieldOrWarn(codecOps<std::string>(), &text, value, ctx)) return;
            if (key == "name") {
                o.setName(text);
            } else {
                o.setTag(text);
            }
        } else if (key == "layer") {
            layer(o, value);
        } else if (key == "active") {
            bool active = true;
            // Only noted here; calling setActive now would act on a tree that is still being
            // built.
            if (readFieldOrWarn(codecOps<bool>(), &active, value, ctx)) keepListed(inactive, &o, !active);
        } else if (key == "position") {
            // Starts from the present value and is written back only after a successful read, so a
            // bad value keeps the position the object already has.
            Vec3 v = t.localPosition();
            if (readFieldOrWarn(codecOps<Vec3>(), &v, value, ctx)) t.setLocalPosition(v);
        } else if (key == "scale") {
            Vec3 v = t.localScale();
            if (readFieldOrWarn(codecOps<Vec3>(), &v, value, ctx)) t.setLocalScale(v);
        } else if (key == "rotation") {
            Quat q = t.localRotation();
            if (readFieldOrWarn(codecOps<Quat>(), &q, value, ctx)) t.setLocalRotation(q);
        } else {
            ctx.warn("unknown key; ignored");
        }
    }

    // A layer number 0..31 or a layer name of the project settings.
    void layer(GameObject& o, const DataNode& value) {
        // Text is taken as a name and never as a number, so "3" in quotes is looked up among the
        // layer names.
        if (value.isString()) {
            const int index = layerFromName(value.asString());
            if (index < 0) return ctx.warn("unknown layer " + quoted(value.asString()) + "; kept default");
            return o.setLayer(index);
        }
        // The range is tested before the cast to int, so -1 or a number past the last layer falls
        // through to the warning and the layer stays unchanged.
        if (value.isInteger() && value.asNumber() >= 0 && value.asNumber() < kLayerCount)
            return o.setLayer(static_cast<int>(value.asNumber()));
        const std::string got =
            value.isInteger() ? std::to_string(static_cast<int>(value.asNumber())) : value.kindName();
        ctx.warn("expected a layer name or a number 0..31, got " + got + "; kept default");
    }

    // On a template copy, the nth entry of a type sets the copy's nth component of that type (added when
    // the template has fewer).
    void components(GameObject& o, const DataNode& list, bool onTemplateCopy) {
        if (!list.isArray()) {
            ctx.warnAt(ctx.where, "components", std::string("expected a list, got ") + list.kindName() + "; skipped");
            return;
        }
        // Counts the entries met so far per type, within this list only. For entries A, B, A on a
        // template copy the lookups are component 0 of A, 0 of B and 1 of A; if the template has a
        // single A, the third entry adds one.
        std::vector<std::pair<const TypeInfo*, int>> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DataNode entry = list.at(i);
            const std::string label = "components[" + std::to_string(i) + "]";
            const auto typeName = entry.find("type");
            if (!typeName || !typeName->isString()) {
                ctx.warnAt(ctx.where, label, "expected an object with a \"type\"; skipped");
                continue;
            }
            const TypeInfo* type = registry::findType(typeName->asString());
            if (!type || !type->registered) {
                ctx.warn("unknown component type " + quoted(typeName->asString()) + "; skipped");
                continue;
            }
            auto count = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == type; });
            // insert returns the position of the new pair, so count is valid even when the vector
            // had to grow.
            if (count == seen.end()) count = seen.insert(seen.end(), {type, 0});
            // Off a template copy nothing is looked up, so two entries of one type make two
            // components.
            Component* c = onTemplateCopy ? nthComponent(o, *type, count->second++) : nullptr;
            if (!c) {
                c = world.addComponentForLoad(o, *type);  // logs when the type cannot be created
                if (!c) continue;
                // Components that came with a template are not added here, because copyOf already
                // hands this same list to copyForLoad.
                loaded.push_back(c);
            }
            settings(*c, entry);
        }
    }

    // Applies the entry's keys in the order the document gives them. A bad or unknown one is
    // reported and the others still apply.
    void settings(Component& c, const DataNode& entry) {
        const TypeInfo& type = c.type();
        entry.forEachMember([&](std::string_view key, DataNode value) {
            if (key == "type") return;
            // Two nested scopes, type outside and key inside, both ended before the next key is
            // handled.
            FieldScope typeScope(ctx, type.name);
            FieldScope fieldScope(ctx, key);
            if (key == "enabled") {
                bool enabled = true;
                // "enabled" is intercepted before the field lookup, so it goes to the deferred
                // list and a declared field of that name is never set from here.
                if (readFieldOrWarn(codecOps<bool>(), &enabled, value, ctx)) keepListed(disabled, &c, !enabled);
                return;
            }
            const FieldInfo* field = type.findField(key);
            if (!field) return ctx.warn("unknown field; ignored");
            // Reads straight into the field's storage inside the component. The component gets its
            // chance to react later, through onValidate in finish.
            readFieldOrWarn(*field->ops, field->address(&c), value, ctx);
        });
    }

    // The copy joins this load: no callbacks yet, declared fields copied, references inside the copied
    // tree pointing into the copy.
    GameObject& copyOf(const GameObject& prototype, Transform* parent) {
        return world.copyForLoad(prototype, parent, &loaded);
    }

    // The order matters. References wait until the whole tree exists, since an entry may refer to
    // an object further down the file; switching off follows; onValidate comes last and so sees
    // the references and flags in their final state.
    void finish(std::vector<GameObject*> roots) {
        ctx.roots = std::move(roots);
        resolveReferences(ctx);
        for (GameObject* o : inactive) o->setActive(false);
        for (Component* c : disabled) c->setEnabled(false);
        for (Component* c : loaded) c->onValidate();
    }
};

SceneLoader::SceneLoader(World& world) : world_(world) {}
SceneLoader::~SceneLoader() = default;

// Touches no world, which lets SceneManager find out whether a file is usable before it gives up
// the current scene.
std::optional<DataDocument> SceneLoader::read(std::string_view path) {
    auto doc = DataDocument::load(path);
    if (!doc || !hasSceneShape(*doc)) return std::nullopt;
    return doc;
}

// The path serves as the document's name, for instance in the error line of the shape check.
std::optional<DataDocument> SceneLoader::parse(std::string_view text, std::string path) {
    auto doc = DataDocument::parse(text, std::move(path));
    if (!doc || !hasSceneShape(*doc)) return std::nullopt;
    return doc;
}

// Expects a document that came from read or parse, because "objects" is dereferenced unchecked.
// Activation comes after finish so that callbacks meet a complete scene.
std::vector<GameObject*> SceneLoader::instantiate(const DataDocument& scene) {
    Build build(*this, scene.path());
    scene.root().forEachMember([&](std::string_view key, DataNode) {
        if (key != "objects") build.ctx.warn("unknown key " + quoted(key) + "; ignored");
    });
    std::vector<GameObject*> roots = build.objects(*scene.root().find("objects"), nullptr, "", 0);
    // Passes a copy, since the roots are still needed for activation and for the result.
    build.finish(roots);
    world_.activateLoaded(roots);
    return roots;
}

// On failure the caller's list is left untouched. True means the file was usable, even if some
// entries in it were skipped.
bool SceneLoader::load(std::string_view path, std::vector<GameObject*>* roots) {
    const auto doc = read(path);
    if (!doc) return false;
    std::vector<GameObject*> made = instantiate(*doc);
    if (roots) *roots = std::move(made);
    return true;
}

// Makes the holder on first use and again if the old one has been removed; the stored handle is
// resolved each time instead of keeping a pointer.
GameObject& SceneLoader::templateHolder() {
    GameObject* holder = world_.resolve(holder_);
    if (holder && !holder->removed()) return *holder;
    holder = &world_.createObjectForLoad("Templates", nullptr);
    holder->setFlags(kHidden | kDontSave);
    holder->setActive(false);
    world_.keepAcrossLoads(*holder);
    holder_ = holder->handle();
    return *holder;
}

// Returns the cached prototype while it is alive. A handle that no longer resolves, or whose
// object is removed, is dropped and the file is read anew.
GameObject* SceneLoader::loadTemplate(std::string_view path) {
    const std::string key(path);
    if (const auto it = templates_.find(key); it != templates_.end()) {
        if (GameObject* cached = world_.resolve(it->second); cached && !cached->removed()) return cached;
        templates_.erase(it);
    }
    // If A uses B and B uses A, the list holds A and B when A is asked for again; that inner
    // request gets null and the entry in B is skipped. The cache cannot catch this, as A is
    // entered there only once complete.
    if (std::find(templatesLoading_.begin(), templatesLoading_.end(), key) != templatesLoading_.end()) {
        log::error(key + ": a template cannot contain itself; not loaded");
        return nullptr;
    }
    const auto doc = read(path);
    if (!doc) return nullptr;
    const DataNode objects = *doc->root().find("objects");
    if (objects.size() == 0) {
        log::error(key + ": a template needs one root object; nothing loaded");
        return nullptr;
    }
    // The prototype sits under the inactive holder: it stays active itself, so its copies are active,
    // yet it never gets callbacks.
    Build build(*this, key);
    if (objects.size() > 1)
        build.ctx.warn("a template has one root object; the other " + std::to_string(objects.size() - 1) + " ignored");
    templatesLoading_.push_back(key);
    // Depth and path start afresh, so a template's nesting does not add to that of the object
    // using it.
    GameObject* root = build.object(objects.at(0), &templateHolder().transform(), "", 0, "entry 0 of \"objects\"");
    templatesLoading_.pop_back();
    if (!root) {
        log::error(key + ": the template's root object could not be made; nothing loaded");
        return nullptr;
    }
    build.finish({root});
    // Stored after finish, so a prototype found in the cache has its references resolved.
    templates_[key] = root->handle();
    return root;
}

GameObject* loadTemplate(std::string_view path) {
    if (SceneManager* manager = SceneManager::current()) return manager->loader().loadTemplate(path);
    log::error("No scene manager to load the template " + std::string(path));
    return nullptr;
}

}  // namespace eng
