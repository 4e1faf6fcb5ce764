#pragma once
// Read-only view of one value of a data file (scenes, templates, assets). The parsing library stays
// inside the loader: this is a small value type over it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class DataNode {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    explicit DataNode(const void* impl) : impl_(impl) {}

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isInteger() const;  // a number with no fractional part, within int32
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    bool asBool() const;
    double asNumber() const;
    std::string asString() const;

    std::size_t size() const;  // array items or object members
    DataNode at(std::size_t index) const;
    std::optional<DataNode> find(std::string_view key) const;
    void forEachMember(const std::function<void(std::string_view key, DataNode value)>& fn) const;
    // Human-readable kind name for warnings ("number", "text", ...).
    const char* kindName() const;

    const void* impl() const { return impl_; }

private:
    const void* impl_;
};

}  // namespace eng
