#include "fixedmath/FPFormat.h"

#include <cmath>
#include <cstdio>

namespace FPLibrary {

std::string FPFormat::Components(std::initializer_list<Fix64> values) {
    std::string text = "(";
    for (const Fix64 value : values) {
        if (text.size() > 1) {
            text += ", ";
        }
        // A float times 10 is exact in double, so std::round sees the true midpoint.
        const double tenths = std::round(static_cast<double>(value.AsFloat()) * 10.0);
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10.0);
        text += buffer;
    }
    return text + ")";
}

} // namespace FPLibrary
