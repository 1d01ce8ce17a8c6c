#pragma once
// JSON texts of the shapes that have made readers slow: each a top-level object filled with one kind of
// member up to a given size.

#include <cstddef>
#include <string>
#include <vector>

namespace velka::bench {

struct JsonShape {
    const char* name;
    const char* example;
    // An object of at most `bytes` bytes; `depth` is how deep its containers may nest (the object itself
    // is level 1). Only the deep shape goes that far.
    std::string (*make)(std::size_t bytes, std::size_t depth);
};

// Many small objects, one object of many members, nesting down to the depth given, long strings, strings
// of escapes only, and many complete window-state records.
const std::vector<JsonShape>& json_shapes();

}  // namespace velka::bench
