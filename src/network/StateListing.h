#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

struct FluxStates;

// Every simulated value of a frame's state as text, one "path = value" line per field in the
// order the digest reads them: what a desync report shows of each side. Definitions and host
// objects are named by what identifies them across processes, the way the digest counts them;
// the host's presentation floats are left out, as the digest leaves them out.
std::string StateListing(const FluxStates& state);

// One field of two listings that differs, or that only one of them has.
struct ListingDifference {
    std::string path;
    std::string here; // "(absent)" when only the other listing has the field
    std::string there;
};
// The fields in which two listings differ, in the order of the first; at most `limit`.
std::vector<ListingDifference> CompareListings(std::string_view here, std::string_view there, std::size_t limit = 200);

} // namespace Korvo3D
