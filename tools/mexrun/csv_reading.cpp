// SPDX-License-Identifier: BSD-3-Clause
// Reading a CSV file of numbers into a double matrix.
#include "mexrun.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace mexrun {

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

// Whether a field reads as a number (an empty field being NaN); a number
// out of range still counts as one, refused when the line is read as data.
bool numeric(const std::string& field)
{
    double v;
    return trim(field).empty() || parseNumber(field, v) != NumberReading::notNumber;
}

// A first line is a header when a field of it is not a number and it cannot
// be a row of the table: a chosen field of it is not a number, or it lacks
// a chosen column, or it has another field count than the line after it
// (nextFields; 0 when there is none).
bool isHeader(const std::vector<std::string>& fields, const std::vector<std::size_t>& chosen,
              std::size_t nextFields)
{
    if (std::all_of(fields.begin(), fields.end(), numeric))
        return false;
    for (std::size_t c : chosen)
        if (c > fields.size() || !numeric(fields[c - 1]))
            return true;
    return nextFields != 0 && nextFields != fields.size();
}

// A field as a message shows it: trimmed, every byte that is not printable
// ASCII escaped, and cut short when long.
std::string shown(const std::string& field)
{
    const std::string text = trim(field);
    const std::size_t most = 40;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < most; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return "'" + out + (text.size() > most ? "...'" : "'");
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
    return UsageError(where + ": column " + std::to_string(badColumn) + " (" + shown(field) +
                      ") is not a number" + hint);
}

// The chosen fields of one data line appended to `values` (empty fields
// NaN); any field that is missing, no number or out of range is refused.
void appendValues(const std::vector<std::string>& fields, const std::vector<std::size_t>& chosen,
                  const std::string& path, const std::string& where, const std::string& columns,
                  std::vector<double>& values)
{
    for (std::size_t c : chosen) {
        if (c > fields.size())
            throw UsageError(where + ": no column " + std::to_string(c) + " (the line has " +
                             std::to_string(fields.size()) + ")");
        double v = std::nan("");
        const NumberReading r =
            trim(fields[c - 1]).empty() ? NumberReading::number : parseNumber(fields[c - 1], v);
        if (r == NumberReading::notNumber)
            throw notANumber(path, where, c, fields[c - 1], columns);
        if (r == NumberReading::outOfRange)
            throw UsageError(where + ": column " + std::to_string(c) + " (" + shown(fields[c - 1]) +
                             ") is beyond the range of a double (largest 1.7976931348623157e308; "
                             "write Inf for an infinite value)");
        values.push_back(v);
    }
}

// The file, opened once it is known to be a regular file no larger than
// the limit.
std::ifstream openCsv(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw UsageError("cannot read '" + path +
                         "': " + (std::filesystem::is_directory(status) ? "a folder" : "not a regular file") +
                         ", not a CSV file");
    const std::uintmax_t size = std::filesystem::exists(status) ? std::filesystem::file_size(path, ec) : 0;
    if (!ec && size > kLargestCsv)
        throw UsageError("cannot read '" + path + "': larger than 1 GiB, the most mexrun reads");
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw UsageError("cannot read '" + path + "': " + std::strerror(errno ? errno : ENOENT));
    return in;
}

// One line of the file without its line end; false at the end of the file.
// Counts the bytes read, so that a file that grows while it is read still
// stops at the limit.
bool nextLine(std::ifstream& in, std::string& line, std::uint64_t& bytes, const std::string& path)
{
    if (!std::getline(in, line))
        return false;
    bytes += line.size() + 1;
    if (bytes > kLargestCsv + 1)
        throw UsageError("cannot read '" + path + "': larger than 1 GiB, the most mexrun reads");
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The non-blank lines of a file as fields, one by one, with their line
// numbers; a NUL byte shows a file that is no text.
class CsvLines {
public:
    explicit CsvLines(const std::string& path) : path_(path), in_(openCsv(path)) {}
    bool next(std::vector<std::string>& fields, std::size_t& lineNo)
    {
        std::string line;
        while (nextLine(in_, line, bytes_, path_)) {
            ++lineNo_;
            if (line.find('\0') != std::string::npos)
                throw UsageError(
                    path_ + ":" + std::to_string(lineNo_) + ": a NUL byte in column " +
                    std::to_string(std::count(line.begin(), line.begin() + line.find('\0'), ',') + 1) +
                    ": this is no text file");
            if (!trim(line).empty()) {
                fields = splitFields(line);
                lineNo = lineNo_;
                return true;
            }
        }
        if (in_.bad())
            throw UsageError("cannot read '" + path_ + "': " + std::strerror(errno ? errno : EIO));
        return false;
    }

private:
    std::string path_;
    std::ifstream in_;
    std::uint64_t bytes_ = 0;
    std::size_t lineNo_ = 0;
};

// The rows read so far, row after row, and their field count.
struct Rows {
    std::vector<double> values;
    std::size_t count = 0, width = 0;
};

// Appends one data line as a row; a row of another length than the first
// is refused.
void addRow(Rows& rows, const std::vector<std::string>& fields, const std::vector<std::size_t>& chosen,
            const std::string& path, std::size_t lineNo, const std::string& columns)
{
    const std::string where = path + ":" + std::to_string(lineNo);
    const std::size_t before = rows.values.size();
    appendValues(fields, chosen, path, where, columns, rows.values);
    const std::size_t width = rows.values.size() - before;
    if (rows.count > 0 && width != rows.width)
        throw UsageError(where + ": " + std::to_string(width) + " fields where the first row has " +
                         std::to_string(rows.width));
    rows.width = width;
    ++rows.count;
}

mexhost::Array columnMajor(const Rows& rows)
{
    if (rows.count == 0)
        return mexhost::makeDouble(0, 0, {});
    const std::size_t m = rows.count, n = rows.width;
    std::vector<double> values(m * n);
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < n; ++j)
            values[i + m * j] = rows.values[i * n + j];
    return mexhost::makeDouble(m, n, values);
}

} // namespace

mexhost::Array readCsv(const std::string& path, const std::string& columns)
{
    CsvLines lines(path);
    Rows rows;
    std::vector<std::string> first, fields;
    std::size_t firstNo = 0, lineNo = 0;
    if (!lines.next(first, firstNo))
        return columnMajor(rows);
    const bool more = lines.next(fields, lineNo);
    std::vector<std::size_t> chosen = columnsFor(columns, first.size(), path);
    if (!isHeader(first, chosen, more ? fields.size() : 0))
        addRow(rows, first, chosen, path, firstNo, columns);
    // The columns depend on a line only through its field count (an open
    // range ends at the line's last field): worked out again only when that
    // count changes.
    std::size_t chosenFor = first.size();
    for (bool have = more; have; have = lines.next(fields, lineNo)) {
        if (fields.size() != chosenFor) {
            chosenFor = fields.size();
            chosen = columnsFor(columns, fields.size(), path);
        }
        addRow(rows, fields, chosen, path, lineNo, columns);
    }
    return columnMajor(rows);
}

} // namespace mexrun
