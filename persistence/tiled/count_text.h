#pragma once

#include <string>

namespace quelt::tiled {

// A count as messages show it, with thousands separated: 36,270.
inline std::string CountText(unsigned long long count) {
    std::string digits = std::to_string(count);
    for (auto at = static_cast<long long>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

}  // namespace quelt::tiled
