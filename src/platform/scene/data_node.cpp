// DataNode and DataDocument over nlohmann::json: the one file that knows the parsing library. Objects
// keep the member order of the file, so warnings come out in the order the author wrote things.
#include "platform/scene/data_node.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/scene/load_context.h"

namespace eng {

namespace {
using Json = nlohmann::ordered_json;

// A null pointer reads as JSON null, so a node from an index out of range answers every query like
// a null value. Any other pointer must be to a Json of exactly this ordered type, since the cast
// is unchecked.
const Json& json(const void* impl) {
    static const Json kNull;
    return impl ? *static_cast<const Json*>(impl) : kNull;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what the author needs.
std::string withoutExceptionTag(const char* what) {
    std::string text(what);
    if (!text.empty() && text.front() == '[') {
        // Cuts through the bracket and the space after it; a message without a complete tag comes
        // back whole.
        const auto end = text.find("] ");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}
}  // namespace

DataNode::Kind DataNode::kind() const {
    switch (json(impl_).type()) {
        case Json::value_t::boolean:
            return Kind::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return Kind::Number;
        case Json::value_t::string:
            return Kind::String;
        case Json::value_t::array:
            return Kind::Array;
        case Json::value_t::object:
            return Kind::Object;
        default:
            return Kind::Null;
    }
}

// Judges the value, not how it was spelled: 3.0 passes, 3.5 and 2147483648 do not.
bool DataNode::isInteger() const {
    const Json& j = json(impl_);
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // Must come before the signed test, because is_number_integer() is true for unsigned numbers
    // too. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(kMax);
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        return v >= kMin && v <= kMax;
    }
    if (j.is_number_float()) {
        const double v = j.get<double>();
        return std::isfinite(v) && std::trunc(v) == v && v >= kMin && v <= kMax;
    }
    return false;
}

// The kind is tested first because get() throws on a mismatch; a value of another kind reads as
// false, as do 0.0 and empty text in the two readers below.
bool DataNode::asBool() const { return json(impl_).is_boolean() && json(impl_).get<bool>(); }

double DataNode::asNumber() const { return json(impl_).is_number() ? json(impl_).get<double>() : 0.0; }

std::string DataNode::asString() const {
    return json(impl_).is_string() ? json(impl_).get<std::string>() : std::string();
}

std::size_t DataNode::size() const {
    const Json& j = json(impl_);
    // The library counts a lone number or string as size 1, so anything but a list or object is
    // forced to 0 here.
    return j.is_array() || j.is_object() ? j.size() : 0;
}

DataNode DataNode::at(std::size_t index) const {
    const Json& j = json(impl_);
    // The node points into the parsed tree without copying, so it is valid only while that tree
    // lives.
    return DataNode(j.is_array() && index < j.size() ? &j[index] : nullptr);
}

// A member written as null is found and gives a node of Kind::Null; only an absent key, or a node
// that is not an object, gives nullopt.
std::optional<DataNode> DataNode::find(std::string_view key) const {
    const Json& j = json(impl_);
    if (!j.is_object()) return std::nullopt;
    const auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    return DataNode(&*it);
}

void DataNode::forEachMember(const std::function<void(std::string_view key, DataNode value)>& fn) const {
    const Json& j = json(impl_);
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) fn(it.key(), DataNode(&it.value()));
}

const char* DataNode::kindName() const {
    switch (kind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "true/false";
        case Kind::Number:
            return "number";
        case Kind::String:
            return "text";
        case Kind::Array:
            return "list";
        case Kind::Object:
            return "object";
    }
    return "null";
}

std::optional<DataDocument> DataDocument::parse(std::string_view text, std::string path) {
    try {
        // Nodes hold raw pointers into this tree. Behind a shared_ptr it stays at one address when
        // ownership is handed on.
        auto parsed = std::make_shared<const Json>(Json::parse(text.begin(), text.end()));
        return DataDocument(std::move(parsed), std::move(path));
    } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
        // The path is still intact here: a parse failure throws before the move in the return
        // statement.
        log::error(path + ": not valid JSON (" + withoutExceptionTag(e.what()) + "); nothing loaded");
        return std::nullopt;
    }
}

std::optional<DataDocument> DataDocument::load(std::string_view path) {
    const std::string name(path);
    // Checked separately so that a missing file and an unreadable one get different messages; bad
    // content is logged by parse().
    if (!assetExists(path)) {
        log::error(name + ": no such file; nothing loaded");
        return std::nullopt;
    }
    const auto text = readAssetText(path);
    if (!text) {
        log::error(name + ": could not be read; nothing loaded");
        return std::nullopt;
    }
    return parse(*text, name);
}

}  // namespace eng
