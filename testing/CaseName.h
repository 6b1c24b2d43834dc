#pragma once
// Readable names of the cases of a parametrised suite, so that ctest and the test log say which case
// ran: the case's position and a text of its own, every character a test name cannot hold made "_".

#include <cstddef>
#include <string>
#include <string_view>

namespace corvan::testing {

inline std::string CaseName(std::size_t index, std::string_view text)
{
    std::string name = std::to_string(index) + "_";
    for (char c : text.substr(0, 48)) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name;
}

inline std::string CaseName(std::size_t index, std::string_view a, std::string_view b)
{
    return CaseName(index, std::string(a) + "_" + std::string(b));
}

} // namespace corvan::testing
