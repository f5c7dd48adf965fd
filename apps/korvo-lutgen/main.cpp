// Developer tool: writes one of Fix64's lookup tables as program text to standard output.

#include "fixedmath/Fix64Tables.h"

#include <cstdio>
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    using FPLibrary::Fix64Tables;
    const std::string_view table = argc == 2 ? argv[1] : "";
    if (table == "sin") {
        Fix64Tables::GenerateSinLut(std::cout);
    } else if (table == "tan") {
        Fix64Tables::GenerateTanLut(std::cout);
    } else if (table == "acos") {
        Fix64Tables::GenerateAcosLut(std::cout);
    } else {
        std::fprintf(stderr, "usage: korvo-lutgen sin|tan|acos\n");
        return 2;
    }
    return std::cout.good() ? 0 : 1;
}
