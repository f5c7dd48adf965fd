#pragma once

#include <cstdint>
#include <string_view>

namespace Korvo3D {

// 64-bit FNV-1a: a cheap checksum that catches damaged or different bytes (not a defence
// against forgery), the same on every machine. Continue a hash over more bytes by passing the
// previous result, or feed one value at a time into an instance.
struct Fnv1a {
    static constexpr std::uint64_t Offset = 14695981039346656037ull;
    static constexpr std::uint64_t Prime = 1099511628211ull;

    static constexpr std::uint64_t Hash(std::string_view bytes, std::uint64_t hash = Offset) {
        for (const char byte : bytes) {
            hash = (hash ^ static_cast<unsigned char>(byte)) * Prime;
        }
        return hash;
    }

    constexpr void Byte(std::uint8_t byte) { _hash = (_hash ^ byte) * Prime; }
    constexpr void Bytes(std::string_view bytes) { _hash = Hash(bytes, _hash); }
    // Little-endian, so the hash does not depend on the machine.
    constexpr void Number(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            Byte(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    // Length first, so that no two different sequences of fields feed the same bytes.
    constexpr void Field(std::string_view bytes) {
        Number(bytes.size());
        Bytes(bytes);
    }
    constexpr std::uint64_t Value() const { return _hash; }

private:
    std::uint64_t _hash = Offset;
};

} // namespace Korvo3D
