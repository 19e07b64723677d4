// SPDX-License-Identifier: BSD-3-Clause
#include "mexrun.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace mexrun {

namespace {

std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool parseNumber(const std::string& raw, double& out)
{
    std::string s = trim(raw);
    if (s.empty())
        return false;
    std::string lower;
    for (char c : s)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "nan" || lower == "+nan" || lower == "-nan") {
        out = std::nan("");
        return true;
    }
    if (lower == "inf" || lower == "+inf") {
        out = HUGE_VAL;
        return true;
    }
    if (lower == "-inf") {
        out = -HUGE_VAL;
        return true;
    }
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    out = std::strtod(begin, &end);
    // strtod also takes hexadecimal and words like "infinity"; only plain decimals pass here.
    if (end != begin + s.size() || s.find_first_of("xXpP") != std::string::npos ||
        std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    return true;
}

mexhost::Array parseMatrix(const std::string& body)
{
    std::vector<std::vector<double>> rows;
    std::string row;
    std::stringstream rs(body);
    while (std::getline(rs, row, ';')) {
        std::vector<double> values;
        std::string cell;
        // As in MATLAB, a comma may end a row but not stand for a value.
        bool valueSinceComma = false;
        for (char c : row) {
            if (c == ',') {
                if (!valueSinceComma)
                    throw UsageError("missing value before ',' in matrix literal '[" + body + "]'");
                valueSinceComma = false;
            } else if (!std::isspace(static_cast<unsigned char>(c))) {
                valueSinceComma = true;
            }
        }
        for (char& c : row)
            if (c == ',')
                c = ' ';
        std::stringstream cs(row);
        while (cs >> cell) {
            double v;
            if (!parseNumber(cell, v))
                throw UsageError("not a number in matrix literal: '" + cell + "'");
            values.push_back(v);
        }
        rows.push_back(values);
    }
    // "[]" and "[ ]" are the empty 0x0 matrix; a trailing ";" adds nothing.
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    if (rows.empty())
        return mexhost::makeDouble(0, 0, {});
    const std::size_t cols = rows[0].size();
    for (const auto& r : rows)
        if (r.size() != cols)
            throw UsageError("rows of different lengths in matrix literal");
    std::vector<double> colMajor(rows.size() * cols);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < cols; ++j)
            colMajor[i + rows.size() * j] = rows[i][j];
    return mexhost::makeDouble(rows.size(), cols, colMajor);
}

mexhost::Array convert(const std::string& wrapper, const mexhost::Array& inner)
{
    const mxArray* a = inner.get();
    const std::size_t m = mxGetM(a), n = mxGetN(a);
    std::vector<double> v = mexhost::toDoubles(a);
    struct Named {
        const char* name;
        mxClassID id;
    } classes[] = {{"int32", mxINT32_CLASS},     {"single", mxSINGLE_CLASS}, {"uint8", mxUINT8_CLASS},
                   {"logical", mxLOGICAL_CLASS}, {"double", mxDOUBLE_CLASS}, {"int8", mxINT8_CLASS},
                   {"int16", mxINT16_CLASS},     {"uint32", mxUINT32_CLASS}};
    for (const Named& c : classes)
        if (wrapper == c.name)
            return mexhost::makeNumeric(c.id, m, n, v);
    if (wrapper == "complex") {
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

namespace {

// The columns a choice such as "1-4", "2,5" or "3-" names, 1-based, in the
// order given; an open range ends at `available`.
std::vector<std::size_t> chosenColumns(const std::string& choice, std::size_t available,
                                       const std::string& path)
{
    std::vector<std::size_t> out;
    std::stringstream ss(choice);
    std::string item;
    auto bad = [&] {
        return UsageError("'" + choice + "' is no column choice for " + path + " (1-4, 2,5 or 3-)");
    };
    auto number = [&](const std::string& t) {
        if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 9)
            throw bad();
        const std::size_t v = std::stoul(t);
        if (v == 0)
            throw bad();
        return v;
    };
    while (std::getline(ss, item, ',')) {
        const std::size_t dash = item.find('-');
        if (dash == std::string::npos) {
            out.push_back(number(item));
            continue;
        }
        const std::size_t from = number(item.substr(0, dash));
        const std::string rest = item.substr(dash + 1);
        const std::size_t to = rest.empty() ? available : number(rest);
        // A range beyond the line stops at its first missing column, which
        // the reader refuses by number: "3-999999999" lists no more than that.
        const std::size_t last = std::min(to, std::max(from, available + 1));
        for (std::size_t c = from; c <= last; ++c)
            out.push_back(c);
    }
    if (out.empty())
        throw bad();
    return out;
}

std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream ls(line);
    std::string field;
    while (std::getline(ls, field, ','))
        fields.push_back(field);
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

// Every column when no choice was given, else the choice for a line of
// fieldCount fields.
std::vector<std::size_t> columnsFor(const std::string& columns, std::size_t fieldCount,
                                    const std::string& path)
{
    if (!columns.empty())
        return chosenColumns(columns, fieldCount, path);
    std::vector<std::size_t> all;
    for (std::size_t c = 1; c <= fieldCount; ++c)
        all.push_back(c);
    return all;
}

// The chosen fields of one line as numbers (empty fields NaN); returns the
// first column that holds no number, 0 when every one does.
std::size_t lineValues(const std::vector<std::string>& fields, const std::vector<std::size_t>& chosen,
                       const std::string& where, std::vector<double>& values)
{
    std::size_t badColumn = 0;
    for (std::size_t c : chosen) {
        if (c > fields.size())
            throw UsageError(where + ": no column " + std::to_string(c) + " (the line has " +
                             std::to_string(fields.size()) + ")");
        double v = std::nan("");
        if (!trim(fields[c - 1]).empty() && !parseNumber(fields[c - 1], v) && badColumn == 0)
            badColumn = c;
        values.push_back(v);
    }
    return badColumn;
}

// The refusal of a field that is no number, with a column choice to try
// when the caller made none.
UsageError notANumber(const std::string& path, const std::string& where, std::size_t badColumn,
                      const std::string& field, const std::string& columns)
{
    const std::string choice =
        badColumn > 1 ? "1-" + std::to_string(badColumn - 1) : std::to_string(badColumn + 1) + "-";
    const std::string hint =
        columns.empty() ? "; choose the numeric columns with @" + path + ":" + choice + ", for example" : "";
    return UsageError(where + ": column " + std::to_string(badColumn) + " ('" + trim(field) +
                      "') is not a number" + hint);
}

mexhost::Array columnMajor(const std::vector<std::vector<double>>& rows)
{
    if (rows.empty())
        return mexhost::makeDouble(0, 0, {});
    const std::size_t m = rows.size(), n = rows[0].size();
    std::vector<double> values(m * n);
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < n; ++j)
            values[i + m * j] = rows[i][j];
    return mexhost::makeDouble(m, n, values);
}

} // namespace

mexhost::Array readCsv(const std::string& path, const std::string& columns)
{
    std::ifstream in(path);
    if (!in)
        throw UsageError("cannot read '" + path + "': " + std::strerror(errno));
    std::vector<std::vector<double>> rows;
    std::string line;
    bool first = true;
    std::size_t lineNo = 0;
    std::vector<std::size_t> chosen;
    std::size_t chosenFor = std::string::npos; // the field count `chosen` was made for
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (trim(line).empty())
            continue;
        const std::vector<std::string> fields = splitFields(line);
        // The columns depend on the line only through its field count (an
        // open range ends at the line's last field): worked out again only
        // when that count changes.
        if (fields.size() != chosenFor) {
            chosenFor = fields.size();
            chosen = columnsFor(columns, fields.size(), path);
        }
        const std::string where = path + ":" + std::to_string(lineNo);
        std::vector<double> values;
        const std::size_t badColumn = lineValues(fields, chosen, where, values);
        const bool header = first;
        first = false;
        if (badColumn != 0) {
            if (header)
                continue;
            throw notANumber(path, where, badColumn, fields[badColumn - 1], columns);
        }
        if (!rows.empty() && values.size() != rows[0].size())
            throw UsageError(where + ": " + std::to_string(values.size()) +
                             " fields where the first row has " + std::to_string(rows[0].size()));
        rows.push_back(values);
    }
    return columnMajor(rows);
}

mexhost::Array parseArgument(const std::string& raw)
{
    const std::string text = trim(raw);
    if (text.empty())
        throw UsageError("empty argument");
    if (text[0] == '@') {
        // @file.csv:COLUMNS, the choice being digits, commas and dashes.
        const std::string file = text.substr(1);
        const std::size_t colon = file.rfind(':');
        if (colon != std::string::npos && colon + 1 < file.size() &&
            file.find_first_not_of("0123456789,-", colon + 1) == std::string::npos)
            return readCsv(file.substr(0, colon), file.substr(colon + 1));
        return readCsv(file);
    }
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        return mexhost::makeChar(text.substr(1, text.size() - 2));
    if (text.front() == '[') {
        if (text.back() != ']')
            throw UsageError("matrix literal without closing ']': " + text);
        return parseMatrix(text.substr(1, text.size() - 2));
    }
    const std::size_t open = text.find('(');
    if (open != std::string::npos && open > 0 && text.back() == ')') {
        const std::string wrapper = text.substr(0, open);
        return convert(wrapper, parseArgument(text.substr(open + 1, text.size() - open - 2)));
    }
    double v;
    if (!parseNumber(text, v))
        throw UsageError("cannot read argument '" + text + "'");
    return mexhost::makeScalar(v);
}

const std::vector<std::string>& outputNames(const std::string& module)
{
    static const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"medoidpart",
         {"copy", "meanToMedoid", "avgSil", "medoids", "objective", "clustering", "clusterInfo", "silInfo",
          "isolation"}},
        {"hiertree", {"order", "banner", "coefficient", "merge", "work"}},
        {"fuzzypart", {"memberships", "coefficients", "crisp", "record", "silhouettes"}},
        {"fuzzypartexp", {"memberships", "coefficients", "crisp", "record", "silhouettes"}},
        {"binsplit", {"order", "variable", "step"}},
        {"mixdiss", {"dissimilarities"}},
        {"nearestmedoid", {"nearest", "distance", "summary", "objective"}},
        {"robscale", {"scale"}},
        {"robskew", {"medcouple"}},
        {"ellipsehull", {"distances", "weights", "status"}},
        {"mdsprep", {"centred"}},
    };
    static const std::vector<std::string> none;
    std::string base = module.substr(module.find_last_of("/\\") + 1);
    base = base.substr(0, base.find('.'));
    for (const auto& entry : table)
        if (entry.first == base)
            return entry.second;
    return none;
}

} // namespace mexrun
