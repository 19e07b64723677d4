// SPDX-License-Identifier: BSD-3-Clause
#include "mexrun.hpp"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <vector>

namespace mexrun {

namespace {

// NaN and infinities are spelled out here because printf's own spelling varies in case and sign
// between platforms.
std::string format(double v, bool exact)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Inf" : "-Inf";
    char buf[40];
    // 17 significant digits bring any double back unchanged when read again, so 0.1 prints as
    // 0.10000000000000001 if exact and as 0.1 otherwise. The longest result, such as
    // -1.2345678901234567e-308, has 24 characters and fits buf.
    std::snprintf(buf, sizeof buf, exact ? "%.17g" : "%.10g", v);
    return buf;
}

} // namespace

void printArray(std::ostream& os, const std::string& name, const mxArray* a, bool exact)
{
    const std::size_t m = mxGetM(a), n = mxGetN(a);
    os << name << " (" << m << "x" << n << " " << mexhost::className(mxGetClassID(a))
       << (mxIsComplex(a) ? ", complex" : "") << (mxIsSparse(a) ? ", sparse" : "") << ") =";
    if (m == 0 || n == 0) {
        os << " []\n\n";
        return;
    }
    os << "\n";
    if (mxIsSparse(a)) {
        os << "   (sparse values not shown)\n\n";
        return;
    }
    std::vector<double> v = mexhost::toDoubles(a);
    std::vector<std::string> cells(v.size());
    // Widths must be complete before the first row is written, so all cells are formatted and kept
    // first.
    std::vector<std::size_t> width(n, 0);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < m; ++i) {
            // Storage is column-major: with m = 2, row 0 of column 2 is element 4.
            cells[i + m * j] = format(v[i + m * j], exact);
            width[j] = std::max(width[j], cells[i + m * j].size());
        }
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < n; ++j)
            os << "   " << std::setw(static_cast<int>(width[j])) << cells[i + m * j];
        os << "\n";
    }
    os << "\n";
}

void writeCsv(std::ostream& os, const mxArray* a)
{
    const std::size_t m = mxGetM(a), n = mxGetN(a);
    // A sparse array leaves the stream untouched, while an m-by-0 array gives m blank lines.
    if (mxIsSparse(a))
        return;
    std::vector<double> v = mexhost::toDoubles(a);
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < n; ++j)
            os << (j ? "," : "") << format(v[i + m * j], true);
        os << "\n";
    }
}

} // namespace mexrun
