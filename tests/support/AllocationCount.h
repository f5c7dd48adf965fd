#pragma once

// Counts every heap allocation of the program it is linked into (global operator new is
// replaced), for the tests and benchmarks that show a path allocates nothing.

#include <cstdint>

namespace Korvo3D::testing {

// Allocations made by the program so far, on every thread.
std::uint64_t AllocationCount();

} // namespace Korvo3D::testing
