// SPDX-License-Identifier: BSD-3-Clause
#include "mexrun.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

namespace mexrun {

// Turns the text of one shell argument into an array for the embedded host, and names the outputs
// of the library's modules. parseArgument chooses a form by the first and last characters of the
// text and hands it on to the CSV reader, the matrix parser, a class conversion or the plain
// number reader. Wrappers such as int32(...) recurse, so the inner value is built first and then
// converted. Unusable text leaves as a UsageError, which main turns into exit code 2. trim and
// parseNumber also serve the CSV reader, so a change to either alters how files are read.
std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// The return value decides whether `out` may be used: blank text leaves it untouched, but other
// refused text can leave a partial result of strtod in it.
NumberReading parseNumber(const std::string& raw, double& out)
{
    std::string s = trim(raw);
    if (s.empty())
        return NumberReading::notNumber;
    // The lower-case copy serves only the special words, so "NaN" and "-INF" match in whatever
    // case they are typed.
    std::string lower;
    for (char c : s)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "nan" || lower == "+nan" || lower == "-nan") {
        // The sign of a typed NaN is dropped: "-nan" gives the same value as "nan".
        out = std::nan("");
        return NumberReading::number;
    }
    if (lower == "inf" || lower == "+inf") {
        out = HUGE_VAL;
        return NumberReading::number;
    }
    if (lower == "-inf") {
        out = -HUGE_VAL;
        return NumberReading::number;
    }
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise make a typed infinity look like an overflow.
    errno = 0;
    // `end` shows how far the number reached: for "1.5abc" it stops after "1.5", short of the end
    // of s, and the text is refused.
    out = std::strtod(begin, &end);
    // strtod also takes hexadecimal and words like "infinity"; only plain decimals pass here.
    if (end != begin + s.size() || s.find_first_of("xXpP") != std::string::npos ||
        std::isalpha(static_cast<unsigned char>(s[0])))
        return NumberReading::notNumber;
    // Only overflow is refused: an underflow gives the nearest double (a
    // subnormal or zero), as --csv writes and reads back subnormals.
    if (errno == ERANGE && std::isinf(out))
        return NumberReading::outOfRange;
    return NumberReading::number;
}

namespace {

// The refusal of an argument or literal element that is no usable number.
void readNumberOrThrow(const std::string& text, double& v, const std::string& context)
{
    const NumberReading r = parseNumber(text, v);
    if (r == NumberReading::outOfRange)
        throw UsageError("'" + trim(text) + "'" + context +
                         " is beyond the range of a double (largest 1.7976931348623157e308; write Inf "
                         "for an infinite value)");
    // An empty context means the text was a whole argument; otherwise the context starts with its
    // own space, as it is joined straight onto the message.
    if (r == NumberReading::notNumber)
        throw UsageError(context.empty() ? "cannot read argument '" + trim(text) + "'"
                                         : "not a number" + context + ": '" + trim(text) + "'");
}

mexhost::Array parseMatrix(const std::string& body)
{
    std::vector<std::vector<double>> rows;
    std::string row;
    std::stringstream rs(body);
    // getline yields no last piece after a closing ';', so "1;2;" gives two rows, while "1;;2"
    // gives an empty one in the middle.
    while (std::getline(rs, row, ';')) {
        std::vector<double> values;
        std::string cell;
        // As in MATLAB, a comma may end a row but not stand for a value.
        bool valueSinceComma = false;
        // This pass must run while the commas are still there: "1,,2" and ",1" are refused, "1,2,"
        // is accepted.
        for (char c : row) {
            if (c == ',') {
                if (!valueSinceComma)
                    throw UsageError("missing value before ',' in matrix literal '[" + body + "]'");
                valueSinceComma = false;
            } else if (!std::isspace(static_cast<unsigned char>(c))) {
                valueSinceComma = true;
            }
        }
        // With commas turned into spaces, extraction by whitespace splits "1, 2 3" into three
        // cells.
        for (char& c : row)
            if (c == ',')
                c = ' ';
        std::stringstream cs(row);
        while (cs >> cell) {
            double v;
            readNumberOrThrow(cell, v, " in matrix literal");
            values.push_back(v);
        }
        rows.push_back(values);
    }
    // "[]" and "[ ]" are the empty 0x0 matrix; a trailing ";" adds nothing.
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    if (rows.empty())
        return mexhost::makeDouble(0, 0, {});
    // Only trailing empty rows were dropped, so an empty row further up fails this check: "[1;;2]"
    // has row lengths 1, 0 and 1.
    const std::size_t cols = rows[0].size();
    for (const auto& r : rows)
        if (r.size() != cols)
            throw UsageError("rows of different lengths in matrix literal");
    // The host stores columns one after another: [1 2; 3 4] becomes 1, 3, 2, 4, with the 2 of row
    // 0, column 1 at index 0 + 2 * 1 = 2.
    std::vector<double> colMajor(rows.size() * cols);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < cols; ++j)
            colMajor[i + rows.size() * j] = rows[i][j];
    return mexhost::makeDouble(rows.size(), cols, colMajor);
}

// A double as MATLAB converts it to an integer class: rounded to the
// nearest integer (halves away from zero), saturated at the class's
// limits, NaN as 0.
double toIntegerClass(double v, double lowest, double highest)
{
    // NaN has to be caught first, because its comparisons are false and it would pass through both
    // max and min unchanged.
    if (std::isnan(v))
        return 0.0;
    // For uint8, 2.5 becomes 3, 300 becomes 255 and -Inf becomes 0.
    return std::min(std::max(std::round(v), lowest), highest);
}

// A double as it converts to single: beyond the largest single it becomes
// the largest or infinite, by the rounding to nearest that conversion does
// (a C++ conversion of such a value is undefined).
double toSingle(double v)
{
    const double largest = std::numeric_limits<float>::max();
    const double halfwayToInfinity = 0x1.ffffffp127; // ties go to the even "2^128": infinity
    // 3.4028235e38 lies between the largest single and the halfway point and becomes the largest;
    // 3.5e38 lies above both and becomes infinite. NaN and infinities skip this branch.
    if (std::isfinite(v) && std::fabs(v) > largest)
        return std::copysign(std::fabs(v) >= halfwayToInfinity ? HUGE_VAL : largest, v);
    return v;
}

// The values of a wrapped argument as the class converts them: nothing
// outside the class's range reaches the host's conversion.
std::vector<double> convertedValues(mxClassID id, std::vector<double> v, const std::string& wrapper)
{
    struct Range {
        mxClassID id;
        double lowest, highest;
    } ranges[] = {{mxINT8_CLASS, -128.0, 127.0},
                  {mxUINT8_CLASS, 0.0, 255.0},
                  {mxINT16_CLASS, -32768.0, 32767.0},
                  {mxINT32_CLASS, -2147483648.0, 2147483647.0},
                  {mxUINT32_CLASS, 0.0, 4294967295.0}};
    for (double& x : v) {
        if (id == mxLOGICAL_CLASS && std::isnan(x))
            throw UsageError(wrapper + "(...): NaN cannot be converted to logical");
        if (id == mxSINGLE_CLASS)
            x = toSingle(x);
        // Classes without an entry here, such as double and logical, keep their values as they
        // are.
        for (const Range& r : ranges)
            if (r.id == id)
                x = toIntegerClass(x, r.lowest, r.highest);
    }
    return v;
}

// The inner value is already parsed when the wrapper name is looked up, so in "foo(bar)" it is
// "bar" that gets reported.
mexhost::Array convert(const std::string& wrapper, const mexhost::Array& inner)
{
    const mxArray* a = inner.get();
    const std::size_t m = mxGetM(a), n = mxGetN(a);
    if (mxIsSparse(a) || mxIsComplex(a))
        throw UsageError(wrapper + "(...) of a sparse or complex value is not supported");
    // Nested wrappers meet here as doubles that were already converted once: single(int8(300))
    // starts from 127, not 300.
    std::vector<double> v = mexhost::toDoubles(a);
    struct Named {
        const char* name;
        mxClassID id;
    } classes[] = {{"int32", mxINT32_CLASS},     {"single", mxSINGLE_CLASS}, {"uint8", mxUINT8_CLASS},
                   {"logical", mxLOGICAL_CLASS}, {"double", mxDOUBLE_CLASS}, {"int8", mxINT8_CLASS},
                   {"int16", mxINT16_CLASS},     {"uint32", mxUINT32_CLASS}};
    for (const Named& c : classes)
        if (wrapper == c.name)
            return mexhost::makeNumeric(c.id, m, n, convertedValues(c.id, v, wrapper));
    if (wrapper == "complex") {
        // Only the real parts are filled in here; the imaginary parts stay as makeArray leaves
        // them.
        mexhost::Array z = mexhost::makeArray(mxDOUBLE_CLASS, {m, n}, true);
        for (std::size_t e = 0; e < v.size(); ++e)
            mxGetPr(z.get())[e] = v[e];
        return z;
    }
    if (wrapper == "sparse")
        return mexhost::makeSparseFrom(m, n, v);
    throw UsageError("unknown wrapper '" + wrapper + "'");
}

} // namespace

mexhost::Array parseArgument(const std::string& raw)
{
    const std::string text = trim(raw);
    if (text.empty())
        throw UsageError("empty argument");
    if (text[0] == '@') {
        // @file.csv:COLUMNS, the choice being digits, commas and dashes.
        const std::string file = text.substr(1);
        // The last colon counts, and only if a column choice follows it: "data.csv:1-4" is split,
        // while "C:\data.csv" has letters after the colon and stays whole.
        const std::size_t colon = file.rfind(':');
        if (colon != std::string::npos && colon + 1 < file.size() &&
            file.find_first_not_of("0123456789,-", colon + 1) == std::string::npos)
            return readCsv(file.substr(0, colon), file.substr(colon + 1));
        return readCsv(file);
    }
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    // Quotes inside the text are kept as typed.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        return mexhost::makeChar(text.substr(1, text.size() - 2));
    if (text.front() == '[') {
        if (text.back() != ']')
            throw UsageError("matrix literal without closing ']': " + text);
        return parseMatrix(text.substr(1, text.size() - 2));
    }
    // The first '(' pairs with the last ')', so in "single(int8(300))" the wrapper is "single" and
    // the rest, "int8(300)", goes through parseArgument again. "(4)" has no name before the
    // bracket and is refused as a number.
    const std::size_t open = text.find('(');
    if (open != std::string::npos && open > 0 && text.back() == ')') {
        // The name is not trimmed, so "int32 (4)" is refused as an unknown wrapper.
        const std::string wrapper = text.substr(0, open);
        return convert(wrapper, parseArgument(text.substr(open + 1, text.size() - open - 2)));
    }
    double v;
    readNumberOrThrow(text, v, "");
    return mexhost::makeScalar(v);
}

// The list also sets how many outputs main asks for when --nargout is absent, so its length and
// order must match what the module returns. An unknown module gets an empty list, and main then
// asks for one output. The reference stays valid because the table is static.
const std::vector<std::string>& outputNames(const std::string& module)
{
    static const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"medoidpart",
         {"copy", "meanToMedoid", "avgSil", "medoids", "objective", "clustering", "clusterInfo", "silInfo",
          "isolation"}},
        {"medoidswap",
         {"copy", "meanToMedoid", "avgSil", "medoids", "objective", "clustering", "clusterInfo", "silInfo",
          "isolation"}},
        {"medoiddata",
         {"meanToMedoid", "avgSil", "medoids", "objective", "clustering", "clusterInfo", "silInfo",
          "isolation"}},
        {"clustersums", {"sums", "largest"}},
        {"hiertree", {"order", "banner", "coefficient", "merge", "work"}},
        {"fuzzypart", {"memberships", "coefficients", "crisp", "record", "silhouettes"}},
        {"fuzzypartexp", {"memberships", "coefficients", "crisp", "record", "silhouettes"}},
        {"fuzzypartexp", {"memberships", "coefficients", "crisp", "record", "silhouettes"}},
        {"binsplit", {"order", "variable", "step"}},
        {"mixdiss", {"dissimilarities"}},
        {"singletree", {"order", "banner", "coefficient", "merge"}},
        {"nearestmedoid", {"nearest", "distance", "summary", "objective"}},
        {"robscale", {"scale"}},
        {"robskew", {"medcouple"}},
        {"ellipsehull", {"distances", "weights", "status"}},
        {"mdsprep", {"centred"}},
        {"pairdist", {"distances"}},
        {"nearestdist", {"nearest", "distance", "summary", "objective", "parameter"}},
    };
    static const std::vector<std::string> none;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name. "build/hiertree.mexa64" is cut to "hiertree.mexa64" and then, at the first dot, to
    // "hiertree".
    std::string base = module.substr(module.find_last_of("/\\") + 1);
    base = base.substr(0, base.find('.'));
    for (const auto& entry : table)
        if (entry.first == base)
            return entry.second;
    return none;
}

} // namespace mexrun
