// SPDX-License-Identifier: BSD-3-Clause
#include "mexrun.hpp"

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

mexhost::Array readCsv(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw UsageError("cannot read '" + path + "'");
    std::vector<std::vector<double>> rows;
    std::string line;
    bool first = true;
    std::size_t lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (trim(line).empty())
            continue;
        std::vector<double> values;
        std::stringstream ls(line);
        std::string field;
        bool numeric = true;
        while (std::getline(ls, field, ',')) {
            double v;
            if (trim(field).empty())
                v = std::nan("");
            else if (!parseNumber(field, v))
                numeric = false;
            values.push_back(v);
        }
        if (line.back() == ',')
            values.push_back(std::nan(""));
        if (!numeric) {
            if (first) {
                first = false;
                continue; // header
            }
            throw UsageError(path + ":" + std::to_string(lineNo) + ": a field is not a number");
        }
        first = false;
        if (!rows.empty() && values.size() != rows[0].size())
            throw UsageError(path + ":" + std::to_string(lineNo) + ": row length differs from the first row");
        rows.push_back(values);
    }
    if (rows.empty())
        return mexhost::makeDouble(0, 0, {});
    const std::size_t m = rows.size(), n = rows[0].size();
    std::vector<double> colMajor(m * n);
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < n; ++j)
            colMajor[i + m * j] = rows[i][j];
    return mexhost::makeDouble(m, n, colMajor);
}

mexhost::Array parseArgument(const std::string& raw)
{
    const std::string text = trim(raw);
    if (text.empty())
        throw UsageError("empty argument");
    if (text[0] == '@')
        return readCsv(text.substr(1));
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

} // namespace mexrun
