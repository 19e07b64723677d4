// SPDX-License-Identifier: BSD-3-Clause
// Reads cases of terms from standard input, one term a line in C's
// hexadecimal float notation, cases separated by an empty line, and prints
// for each the exact sum's rounded value in the same notation; for the
// comparison with rational arithmetic (exact_sum_reference_test.py).
#include "common/exact_sum.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main()
{
    exactsum::ExactSum sum;
    bool open = false;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) {
            std::printf("%a\n", sum.rounded());
            sum.clear();
            open = false;
            continue;
        }
        sum.add(std::strtod(line.c_str(), nullptr));
        open = true;
    }
    if (open)
        std::printf("%a\n", sum.rounded());
    return 0;
}
