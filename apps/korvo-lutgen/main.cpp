// Developer tool: writes one of Fix64's lookup tables as program text to standard output, or
// checks that the committed tables still follow their rules on this machine's maths library.
//
//   korvo-lutgen sin > src/fixedmath/Fix64SinLut.inc
//   korvo-lutgen verify

#include "Fix64TableRules.h"

#include <cstdio>
#include <iostream>
#include <string_view>

namespace {

int Verify() {
    using FPLibrary::Fix64TableRules;
    int status = 0;
    for (const Fix64TableRules::Table& table : Fix64TableRules::Tables()) {
        const int at = Fix64TableRules::FirstDifference(table);
        if (at >= 0) {
            std::fprintf(stderr,
                         "korvo-lutgen: the committed %s table differs from its rule at entry %d "
                         "(this maths library rounds differently; the game still uses the committed table)\n",
                         table.arrayName.data(), at);
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    using FPLibrary::Fix64TableRules;
    const std::string_view command = argc == 2 ? argv[1] : "";
    if (command == "verify") {
        return Verify();
    }
    if (const Fix64TableRules::Table* table = Fix64TableRules::Find(command)) {
        Fix64TableRules::Generate(*table, std::cout);
        return std::cout.good() ? 0 : 1;
    }
    std::fprintf(stderr, "usage: korvo-lutgen sin|tan|acos|verify\n");
    return 2;
}
