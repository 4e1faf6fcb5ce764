#pragma once
// How one C++ field type is read from data, copied into a spawned copy, remapped (references inside a
// copy point at the copy) and written out (inspector, trace). `Codec<F>` is specialised per field type in
// codecs.h; `codecOps<F>()` turns it into a table the type registry stores.
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class DataNode;
class JsonWriter;
struct LoadContext;
struct RemapTable;

struct FieldCodecOps {
    const char* typeName;
    // False when the data has the wrong shape; the field then keeps its value and the caller warns.
    bool (*read)(void* field, const DataNode& node, LoadContext& ctx);
    void (*copy)(void* dst, const void* src);
    void (*remap)(void* field, const RemapTable& table);
    void (*write)(const void* field, JsonWriter& out);
};

template <class F, class Enable = void>
struct Codec;  // specialisations live in codecs.h

template <class F>
const FieldCodecOps& codecOps() {
    static const FieldCodecOps ops{
        Codec<F>::typeName(),
        [](void* f, const DataNode& n, LoadContext& c) { return Codec<F>::read(*static_cast<F*>(f), n, c); },
        [](void* d, const void* s) { *static_cast<F*>(d) = *static_cast<const F*>(s); },
        [](void* f, [[maybe_unused]] const RemapTable& t) {
            if constexpr (requires(F& x, const RemapTable& r) { Codec<F>::remap(x, r); }) Codec<F>::remap(*static_cast<F*>(f), t);
        },
        [](const void* f, JsonWriter& w) { Codec<F>::write(*static_cast<const F*>(f), w); },
    };
    return ops;
}

}  // namespace eng
