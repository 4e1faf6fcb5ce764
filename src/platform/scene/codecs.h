#pragma once
// Field codecs: how each field type a component, record or data asset declares is read from data files,
// written out (inspector, trace) and remapped inside spawned copies (copying is plain assignment, see
// field_codec.h). Supported: bool, int, float, double, std::string, registered enums, Vec2, Vec3, Vec4,
// Quat, Color, Rect, AnimationCurve, std::vector of any supported type, registered records (plain
// structs), Ref<GameObject>, Ref<T> of a component type, and Asset<T> (platform/scene/asset.h).
//
//   registerEnum<State>("State", {{"normal", State::normal}, {"alert", State::alert}});
//   registerRecord<Vision>("Vision").field<&Vision::range>("range").field<&Vision::tags>("tags");
//
// Register enums and records before the component types whose fields use them, so type names read right.
// Every file that registers types includes this header: the work lives in codecs.cpp and load_context.cpp.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/data_node.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/json_writer.h"
#include "platform/scene/ref.h"

namespace eng {

struct Vec2;
struct Vec3;
struct Vec4;
struct Quat;
struct Color;
struct Rect;
struct AnimationCurve;
struct FieldInfo;

namespace detail {
// Refuses a value: keeps the reason for the warning line and returns false.
bool refuse(LoadContext& ctx, std::string problem);
// Refuses a value of the wrong kind ("expected <what>, got text") and returns false.
bool expected(LoadContext& ctx, std::string_view what, const DataNode& got);
// Reads item `index` of a list in place; a refused item is warned about by its path and keeps its value.
void readItem(const FieldCodecOps& ops, void* item, const DataNode& node, LoadContext& ctx, std::size_t index);
}  // namespace detail

// --- Plain values --------------------------------------------------------------

#define ENG_VALUE_CODEC(Type, Name)                                            \
    template <>                                                                \
    struct Codec<Type> {                                                       \
        static const char* typeName() { return Name; }                         \
        static bool read(Type& value, const DataNode& node, LoadContext& ctx); \
        static void write(const Type& value, JsonWriter& out);                 \
    }

ENG_VALUE_CODEC(bool, "bool");
ENG_VALUE_CODEC(int, "int");
ENG_VALUE_CODEC(float, "float");
ENG_VALUE_CODEC(double, "double");
ENG_VALUE_CODEC(std::string, "string");
ENG_VALUE_CODEC(Vec2, "Vec2");
ENG_VALUE_CODEC(Vec3, "Vec3");
ENG_VALUE_CODEC(Vec4, "Vec4");
ENG_VALUE_CODEC(Quat, "Quat");
ENG_VALUE_CODEC(Color, "Color");
ENG_VALUE_CODEC(Rect, "Rect");
ENG_VALUE_CODEC(AnimationCurve, "AnimationCurve");

#undef ENG_VALUE_CODEC

// --- Enums: read by member name (exact case) or by a member's value, written by name ------------

struct EnumInfo {
    char name[48] = "enum";  // a fixed buffer: field tables keep a pointer to it
    std::vector<std::pair<std::string, int64_t>> members;
};

template <class E>
EnumInfo& enumInfoOf() {
    static EnumInfo info;
    return info;
}

namespace detail {
void setEnum(EnumInfo& info, const char* name, std::vector<std::pair<std::string, int64_t>> members);
bool readEnum(const EnumInfo& info, int64_t& value, const DataNode& node, LoadContext& ctx);
void writeEnum(const EnumInfo& info, int64_t value, JsonWriter& out);
}  // namespace detail

template <class E>
void registerEnum(const char* name, std::initializer_list<std::pair<const char*, E>> members) {
    static_assert(std::is_enum_v<E>);
    std::vector<std::pair<std::string, int64_t>> list;
    for (const auto& [memberName, value] : members) list.emplace_back(memberName, static_cast<int64_t>(value));
    detail::setEnum(enumInfoOf<E>(), name, std::move(list));
}

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* typeName() { return enumInfoOf<E>().name; }
    static bool read(E& value, const DataNode& node, LoadContext& ctx) {
        int64_t raw = 0;
        if (!detail::readEnum(enumInfoOf<E>(), raw, node, ctx)) return false;
        value = static_cast<E>(raw);  // only a member's value gets here
        return true;
    }
    static void write(const E& value, JsonWriter& out) {
        detail::writeEnum(enumInfoOf<E>(), static_cast<int64_t>(value), out);
    }
};

// --- Records: plain structs of settings, read from a JSON object member by member ---------------

struct RecordInfo;  // name and fields of one record type (codecs.cpp)

namespace detail {
RecordInfo& newRecordInfo();
void resetRecord(RecordInfo& info, const char* name);
void addRecordField(RecordInfo& info, const char* name, void* (*address)(void*), const FieldCodecOps& ops);
const char* recordName(const RecordInfo& info);
// Members named `skipKey` are left to the caller (the "type" of a data asset file).
bool readRecord(const RecordInfo& info, void* record, const DataNode& node, LoadContext& ctx,
                std::string_view skipKey = {});
void writeRecord(const RecordInfo& info, const void* record, JsonWriter& out);
void remapRecord(const RecordInfo& info, void* record, const RemapTable& table);

template <class M>
struct RecordMember;
template <class R, class F>
struct RecordMember<F R::*> {
    using Field = F;
};
template <class R, auto Member>
void* recordFieldAddress(void* record) {
    return &(static_cast<R*>(record)->*Member);
}
}  // namespace detail

// The record's fields, in registration order (the inspector walks them like a component's).
const std::vector<FieldInfo>& recordFields(const RecordInfo& info);

template <class R>
RecordInfo& recordInfoOf() {
    static RecordInfo& info = detail::newRecordInfo();
    return info;
}

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}

    template <auto Member>
    RecordBuilder& field(const char* name) {
        using Field = typename detail::RecordMember<decltype(Member)>::Field;
        detail::addRecordField(info_, name, &detail::recordFieldAddress<R, Member>, codecOps<Field>());
        return *this;
    }

private:
    RecordInfo& info_;
};

// Registering again replaces the earlier field list.
template <class R>
RecordBuilder<R> registerRecord(const char* name) {
    static_assert(std::is_aggregate_v<R>, "a record is a plain struct");
    RecordInfo& info = recordInfoOf<R>();
    detail::resetRecord(info, name);
    return RecordBuilder<R>(info);
}

template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && std::is_aggregate_v<R>>> {
    static const char* typeName() { return detail::recordName(recordInfoOf<R>()); }
    static bool read(R& value, const DataNode& node, LoadContext& ctx) {
        return detail::readRecord(recordInfoOf<R>(), &value, node, ctx);
    }
    static void write(const R& value, JsonWriter& out) { detail::writeRecord(recordInfoOf<R>(), &value, out); }
    static void remap(R& value, const RemapTable& table) { detail::remapRecord(recordInfoOf<R>(), &value, table); }
};

// --- Lists ----------------------------------------------------------------------

template <class F, class A>
struct Codec<std::vector<F, A>> {
    static const char* typeName() {
        static const std::string name = std::string("list of ") + Codec<F>::typeName();
        return name.c_str();
    }
    static bool read(std::vector<F, A>& value, const DataNode& node, LoadContext& ctx) {
        if (!node.isArray()) return detail::expected(ctx, "a list", node);
        std::vector<F, A> items(node.size());
        if constexpr (std::is_same_v<F, bool>) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                bool item = false;
                detail::readItem(codecOps<bool>(), &item, node.at(i), ctx, i);
                items[i] = item;
            }
        } else {
            // Items are read in place: references inside them wait for resolution at these addresses,
            // and moving the list keeps its buffer.
            for (std::size_t i = 0; i < items.size(); ++i)
                detail::readItem(codecOps<F>(), &items[i], node.at(i), ctx, i);
        }
        value = std::move(items);
        return true;
    }
    static void write(const std::vector<F, A>& value, JsonWriter& out) {
        out.beginArray();
        for (const F& item : value) Codec<F>::write(item, out);
        out.endArray();
    }
    static void remap(std::vector<F, A>& value, const RemapTable& table) {
        if constexpr (requires(F & x) { Codec<F>::remap(x, table); })
            for (F& item : value) Codec<F>::remap(item, table);
    }
};

// --- References to objects and components -------------------------------------------

// Where a reference read from data lands once its target is known.
struct ReferenceSlot {
    void* field = nullptr;
    void (*assign)(void* field, Handle target) = nullptr;
    // Component references only: whether a component fits the field's type.
    bool (*fits)(const Component& component) = nullptr;
};

namespace detail {
bool readReference(const ReferenceSlot& slot, const DataNode& node, LoadContext& ctx);
void writeReference(Handle target, bool isComponent, JsonWriter& out);
Handle remapHandle(const RemapTable& table, Handle h, bool isComponent);
}  // namespace detail

template <class T>
struct Codec<Ref<T>> {
    static constexpr bool kObject = std::is_same_v<T, GameObject>;
    static const char* typeName() { return kObject ? "object reference" : "component reference"; }
    static bool read(Ref<T>& value, const DataNode& node, LoadContext& ctx) {
        ReferenceSlot slot{&value, [](void* field, Handle h) { *static_cast<Ref<T>*>(field) = Ref<T>::fromHandle(h); }};
        if constexpr (!kObject) slot.fits = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return detail::readReference(slot, node, ctx);
    }
    static void write(const Ref<T>& value, JsonWriter& out) { detail::writeReference(value.handle(), !kObject, out); }
    static void remap(Ref<T>& value, const RemapTable& table) {
        value = Ref<T>::fromHandle(detail::remapHandle(table, value.handle(), !kObject));
    }
};

}  // namespace eng
