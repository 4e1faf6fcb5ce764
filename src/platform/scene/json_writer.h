#pragma once
// Writes compact JSON text with a fixed, locale-free number format, so the same values always give
// the same bytes (the headless trace relies on that).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view k);
    JsonWriter& value(bool v);
    JsonWriter& value(int v);
    JsonWriter& value(int64_t v);
    JsonWriter& value(double v);  // shortest round-trip form; non-finite values are written as null
    JsonWriter& value(float v);
    JsonWriter& value(std::string_view v);
    JsonWriter& value(const char* v) { return value(std::string_view(v)); }
    JsonWriter& null();

    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }
    void clear();

private:
    void separate();
    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written yet
    bool afterKey_ = false;
};

}  // namespace eng
