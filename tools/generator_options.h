#pragma once
// What our seeded content generators share: the command line "[--seed N] [--out PATH]" and quoting a
// string as a JSON text value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/scene/json_writer.h"

namespace generator {

struct Options {
    uint64_t seed = 7;
    std::string out;  // empty: not given
};

// False on an unknown option, a missing value or a seed that is not a whole number.
inline bool parseOptions(int argc, char** argv, Options& options) {
    for (int a = 1; a < argc; ++a) {
        const std::string_view flag = argv[a];
        char* end = nullptr;
        if (a + 1 < argc && flag == "--seed") {
            options.seed = std::strtoull(argv[++a], &end, 10);
            if (*end != '\0') return false;
        } else if (a + 1 < argc && flag == "--out") {
            options.out = argv[++a];
        } else {
            return false;
        }
    }
    return true;
}

inline std::string text(std::string_view s) {
    eng::JsonWriter w;
    w.value(s);
    return w.take();
}

}  // namespace generator
