#pragma once
// The names by which a running launcher is found, derived from the application identifier. Every
// version of the launcher must use the same ones, or a second start would not find the first.

#include <string>
#include <string_view>

namespace velka::desktop {

struct SingleInstanceNames {
    std::string mutex;         // identifier + "-sim"
    std::string window_class;  // identifier + "-sic"
    std::string window_title;  // identifier + "-siw"
};

inline SingleInstanceNames single_instance_names(std::string_view identifier) {
    const std::string id(identifier);
    return {id + "-sim", id + "-sic", id + "-siw"};
}

}  // namespace velka::desktop
