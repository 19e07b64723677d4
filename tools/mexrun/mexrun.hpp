// SPDX-License-Identifier: BSD-3-Clause
// Pieces of the command-line host.
#pragma once

#include "mexhost.hpp"

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace mexrun {

// An argument that cannot be turned into an array; mexrun exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a text reads as: a double, no number, or a number beyond the range
// of a double (1e999; a number too small for a double reads as the nearest
// one, as the rounding of any decimal does).
enum class NumberReading { number, notNumber, outOfRange };

// Reads a plain decimal number, NaN or Inf (any case, with a sign), spaces
// around it allowed.
NumberReading parseNumber(const std::string& text, double& out);
std::string trim(const std::string& s);

// The largest CSV file mexrun reads: 1 GiB.
constexpr std::uint64_t kLargestCsv = std::uint64_t{1} << 30;

// One input array from one argument: a number ("4", "-2.5", "NaN", "Inf"),
// a matrix literal ("[1 2; 3 4]", "[0;1;1;5]", "[]"), "@file.csv" or
// "@file.csv:COLUMNS", a quoted text ("'abc'") for a char row, or one of
// these wrapped in int32(...), single(...), uint8(...), logical(...),
// complex(...) or sparse(...).
mexhost::Array parseArgument(const std::string& text);

// Reads a CSV file of numbers: a regular file of at most kLargestCsv bytes,
// one row a line, fields separated by commas; an empty field is NaN; a first
// line that is not numeric and cannot be a row (see isHeader) is a header
// and skipped, never checked against the choice. columns chooses the fields
// to read, 1-based, in the order given ("1-4", "2,5", "3-"; empty: every
// field). A field that is not a number, or a number beyond the range of a
// double, is reported with its line and column, its bytes escaped.
mexhost::Array readCsv(const std::string& path, const std::string& columns = "");

// The names of a library module's outputs in order (medoidpart: copy,
// meanToMedoid, ..., medoids, ...), or an empty list for any other module.
const std::vector<std::string>& outputNames(const std::string& module);

// "outK = ... (RxC class)" followed by the values in aligned columns.
void printArray(std::ostream& os, const std::string& name, const mxArray* a, bool exact);
// The values as CSV, one matrix row a line, every double in round-trip precision.
void writeCsv(std::ostream& os, const mxArray* a);

} // namespace mexrun
