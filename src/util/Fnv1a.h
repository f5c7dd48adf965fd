#pragma once

#include <cstdint>
#include <string_view>

namespace Korvo3D {

// 64-bit FNV-1a: a cheap checksum that catches damaged or different bytes (not a defence
// against forgery). Continue a hash over more bytes by passing the previous result.
struct Fnv1a {
    static constexpr std::uint64_t Offset = 14695981039346656037ull;
    static constexpr std::uint64_t Prime = 1099511628211ull;

    static constexpr std::uint64_t Hash(std::string_view bytes, std::uint64_t hash = Offset) {
        for (const char byte : bytes) {
            hash = (hash ^ static_cast<unsigned char>(byte)) * Prime;
        }
        return hash;
    }
};

} // namespace Korvo3D
