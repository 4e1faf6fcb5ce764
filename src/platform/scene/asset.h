#pragma once
// Shared data assets: plain data types with fields (a log switch, bullet properties, clip lists), one object
// per asset file, shared by reference by every component that names the file. A change made through one
// holder is seen by all; copy() makes an unshared one. The asset file names its type:
//
//   {"type": "DebugModule", "isshowlog": true}
//
//   registerAsset<DebugModule>("DebugModule").field<&DebugModule::isshowlog>("isshowlog");
//
// A type's optional `void onEnable()` runs once, when its file is first loaded. A component field of type
// Asset<T> is set in scene data by the asset's path ("debug/log_on.json") or null.
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/codecs.h"

namespace eng {

struct AssetType {
    RecordInfo* record = nullptr;  // name and fields
    std::shared_ptr<void> (*create)() = nullptr;
    void (*onEnable)(void* data) = nullptr;
};

namespace detail {
void addAssetType(AssetType& type);
// The asset of `path`: from the cache, or read (its fields set, onEnable called) and cached. Null when the
// file is missing, malformed or holds another type; `problem` then says why.
std::shared_ptr<void> loadAsset(std::string_view path, const AssetType& type, std::string& problem);
void reportAssetProblem(std::string_view path, const std::string& problem);
void reportEmptyAsset(const AssetType& type);
}  // namespace detail

template <class T>
AssetType& assetTypeOf() {
    static AssetType type;
    return type;
}

template <class T>
RecordBuilder<T> registerAsset(const char* name) {
    AssetType& type = assetTypeOf<T>();
    type.record = &recordInfoOf<T>();
    type.create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    if constexpr (requires(T & data) { data.onEnable(); })
        type.onEnable = [](void* data) { static_cast<T*>(data)->onEnable(); };
    detail::addAssetType(type);
    return registerRecord<T>(name);
}

// Forgets cached assets that nothing holds any more; their files are read afresh on next use.
void unloadUnusedAssets();

template <class T>
class Asset {
public:
    Asset() = default;

    // The shared asset of a file, loaded on first use; empty, with a log line, when it cannot be loaded.
    static Asset load(std::string_view path) {
        std::string problem;
        Asset a(std::static_pointer_cast<T>(detail::loadAsset(path, assetTypeOf<T>(), problem)), std::string(path));
        if (!a) detail::reportAssetProblem(path, problem);
        return a;
    }
    // A new asset of no file, holding `data`.
    static Asset create(T data = {}) { return Asset(std::make_shared<T>(std::move(data)), {}); }

    T* get() const { return data_.get(); }
    explicit operator bool() const { return data_ != nullptr; }
    // Through an empty asset: an error line and a harmless stand-in, as with an empty Ref.
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    const std::string& path() const { return path_; }

    // An unshared copy with the same values (same path, for messages).
    Asset copy() const { return data_ ? Asset(std::make_shared<T>(*data_), path_) : Asset(); }

    bool operator==(const Asset& other) const { return data_ == other.data_; }

private:
    Asset(std::shared_ptr<T> data, std::string path)
        : data_(std::move(data)), path_(data_ ? std::move(path) : std::string()) {}
    T& deref() const {
        if (data_) return *data_;
        detail::reportEmptyAsset(assetTypeOf<T>());
        static T standIn{};
        return standIn;
    }
    friend struct Codec<Asset<T>>;

    std::shared_ptr<T> data_;
    std::string path_;
};

template <class T>
struct Codec<Asset<T>> {
    static const char* typeName() { return detail::recordName(recordInfoOf<T>()); }
    static bool read(Asset<T>& value, const DataNode& node, LoadContext& ctx) {
        if (node.isNull()) {
            value = {};
            return true;
        }
        if (!node.isString()) return detail::expected(ctx, "an asset path", node);
        std::string problem;
        auto data = std::static_pointer_cast<T>(detail::loadAsset(node.asString(), assetTypeOf<T>(), problem));
        if (!data) return detail::refuse(ctx, std::move(problem));
        value = Asset<T>(std::move(data), node.asString());
        return true;
    }
    static void write(const Asset<T>& value, JsonWriter& out) {
        if (value.path().empty()) {
            out.null();
        } else {
            out.value(value.path());
        }
    }
};

}  // namespace eng
