#pragma once

// The rules that made Fix64's three lookup tables, entry by entry, from the host's maths
// library. Only the developer tool and the tests use them: the game reads the committed tables.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

namespace FPLibrary {

struct Fix64TableRules {
    static int64_t SinEntry(int i);
    static int64_t TanEntry(int i);
    static int64_t AcosEntry(int i);

    // One table by its name ("sin", "tan", "acos"): its rule and the committed entries.
    struct Table {
        std::string_view name;
        std::string_view arrayName;
        int64_t (*entry)(int);
        std::span<const int64_t> (*committed)();
    };
    static std::span<const Table> Tables();
    static const Table* Find(std::string_view name);

    // The table as program text: a generated-file comment, then one hexadecimal literal per
    // entry, eight entries per line.
    static void Generate(const Table& table, std::ostream& out);

    // The first entry where the rule and the committed table differ, or -1 when they agree.
    static int FirstDifference(const Table& table);
};

} // namespace FPLibrary
