#pragma once

// Debug text of the geometry types: each value shown as a float with one decimal.

#include "fixedmath/Fix64.h"

#include <initializer_list>
#include <string>

namespace FPLibrary {

struct FPFormat {
    // "(a, b, c)": each value converted to float and shown with one decimal; a value exactly
    // half way between two decimals goes away from zero (0.25 shows as 0.3).
    static std::string Components(std::initializer_list<Fix64> values);
};

} // namespace FPLibrary
