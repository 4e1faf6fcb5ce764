/*
 * Loads typed data assets from files and shares one object per file through a cache. Registered
 * types sit in a list searched by name, while a type's identity is the address of its AssetType.
 * loadAsset tries the cache first, then parses the file, checks its declared type, fills a new
 * object and caches it. Failures return null with the reason in `problem`, which the caller
 * reports.
 */
#include "platform/scene/asset.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/scene/load_context.h"

namespace eng {

namespace {

struct CachedAsset {
    std::shared_ptr<void> data;
    const AssetType* type = nullptr;
};

std::vector<AssetType*>& assetTypes() {
    // Created on the first call, so a type registered during static initialisation finds the list
    // ready.
    static std::vector<AssetType*> types;
    return types;
}

// Keyed by the resolved file path, so a different asset root never hands back another root's asset.
std::unordered_map<std::string, CachedAsset>& cache() {
    static std::unordered_map<std::string, CachedAsset> assets;
    return assets;
}

const AssetType* findAssetType(std::string_view name) {
    for (const AssetType* t : assetTypes())
        if (detail::recordName(*t->record) == name) return t;
    return nullptr;
}

std::string nameOf(const AssetType& type) {
    return type.record ? detail::recordName(*type.record) : "unregistered type";
}

}  // namespace

namespace detail {

void addAssetType(AssetType& type) {
    auto& types = assetTypes();
    // Registering the same type again leaves a single entry.
    if (std::find(types.begin(), types.end(), &type) == types.end()) types.push_back(&type);
}

std::shared_ptr<void> loadAsset(std::string_view path, const AssetType& type, std::string& problem) {
    const std::string file = quoted(path);
    const std::string key = assetPath(path);
    if (const auto it = cache().find(key); !key.empty() && it != cache().end()) {
        // A cached object is held as void, so this check is what makes the caller's cast to its
        // own type valid.
        if (it->second.type == &type) return it->second.data;
        problem = "asset " + file + " is a " + nameOf(*it->second.type) + ", not a " + nameOf(type);
        return nullptr;
    }
    if (!type.record) {
        problem = "the asset type of the field is not registered";
        return nullptr;
    }
    const auto doc = DataDocument::load(path);
    if (!doc) {
        problem = "asset " + file + " could not be loaded";
        return nullptr;
    }
    const auto typeName = doc->root().find("type");
    if (!typeName || !typeName->isString()) {
        problem = "asset " + file + " does not name its \"type\"";
        return nullptr;
    }
    const AssetType* named = findAssetType(typeName->asString());
    if (named != &type) {
        problem = "asset " + file + " is a" + (named ? " " : "n unknown type ") + typeName->asString() + ", not a " +
                  nameOf(type);
        return nullptr;
    }
    std::shared_ptr<void> data = type.create();
    LoadContext ctx{std::string(path)};
    ctx.where = "asset " + quoted(nameOf(type));
    // "type" is passed as the key to skip; it names the asset's type and would otherwise be warned
    // about as an unknown field.
    readRecord(*type.record, data.get(), doc->root(), ctx, "type");
    // Cached before onEnable runs, so an onEnable that loads the same path gets this object
    // instead of reading the file again.
    cache()[key] = {data, &type};
    if (type.onEnable) type.onEnable(data.get());
    return data;
}

void reportAssetProblem(std::string_view path, const std::string& problem) {
    log::warning("Data asset " + std::string(path) + " not loaded: " + problem);
}

void reportEmptyAsset(const AssetType& type) {
    log::error("Use of an empty data asset (" + nameOf(type) + "); skipped");
}

}  // namespace detail

void unloadUnusedAssets() {
    // A count of 1 means only the cache holds the asset. One that was held by another unused asset
    // may need a second call, if it was visited before its holder went.
    std::erase_if(cache(), [](const auto& entry) { return entry.second.data.use_count() == 1; });
}

}  // namespace eng
