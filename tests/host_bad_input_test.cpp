// SPDX-License-Identifier: BSD-3-Clause
// The table of what bad input gets (docs/bad_input.md), checked row by row:
// every example call runs through the built module and must give exactly the
// refusal (identifier and message) or the output values the row states.
// Every refusal the table quotes is one of the modules' message table with
// the identifier its module gives it, and the MATLAB call of
// a row is its mexrun call written in MATLAB (tests/octave runs those).
#include "common/messages.hpp"
#include "support/module_fixture.hpp"
#include "tools/mexrun/mexrun.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A table row whose call is run. The line is the row's place in the Markdown file and serves
// failure messages; the call has lost its backquotes, and the expectation is the fourth cell as
// written.
struct Row {
    int line = 0;
    std::string call;
    std::string expectation;
};

// The number of outputs to ask for when a call has no --nargout. matlabCall uses it to write the
// output list and checkRow to run the call, so a wrong number fails in both.
const std::map<std::string, int>& definedOutputs()
{
    static const std::map<std::string, int> defined = {
        {"medoidpart", 9},  {"medoiddata", 8}, {"hiertree", 5},      {"fuzzypart", 5},  {"fuzzypartexp", 5},
        {"binsplit", 3},    {"mixdiss", 1},    {"nearestmedoid", 4}, {"robscale", 1},   {"robskew", 1},
        {"ellipsehull", 3}, {"mdsprep", 1},    {"pairdist", 1},      {"medoidswap", 9}, {"singletree", 4},
        {"nearestdist", 5}, {"clustersums", 2}};
    return defined;
}

std::string trim(const std::string& s)
{
    // The all-blank case is settled first, since substr would throw on npos. For "  a b " the
    // first index is 2 and the last is 4, so 4 - 2 + 1 = 3 characters remain.
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Expects a line that starts with a bar, which substr(1) drops. The closing bar yields no extra
// cell, so "| a | b |" gives two; a bar inside a cell would split it.
std::vector<std::string> cells(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream ss(line.substr(1));
    std::string cell;
    while (std::getline(ss, cell, '|'))
        out.push_back(trim(cell));
    return out;
}

// Arguments as a POSIX shell splits them: at blanks, double quotes grouping.
std::vector<std::string> splitCall(const std::string& call)
{
    std::vector<std::string> words;
    std::string word;
    // The second flag tells an empty quoted word from a run of blanks: "" yields an empty
    // argument, two blanks yield none.
    bool quoted = false, any = false;
    for (char c : call) {
        // The quote itself is dropped and may stand within a word, so a"b c"d becomes the single
        // word ab cd.
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    EXPECT_FALSE(quoted) << "unbalanced quote in " << call;
    // The last word has no blank after it to push it, so it is added here.
    if (any)
        words.push_back(word);
    return words;
}

// Values as written in the table; NaN only equals NaN.
bool sameValue(double expected, double actual)
{
    // Equality is exact, with no tolerance, so the digits in the table must parse to the very
    // double the module returns.
    return std::isnan(expected) ? std::isnan(actual) : expected == actual;
}

void checkOutput(const mexhost::CallResult& r, const std::string& wanted)
{
    // outK (RxC class) = v1 v2 ...   or   outK = v1 v2 ...
    const std::size_t eq = wanted.find(" = ");
    ASSERT_EQ(wanted.rfind("out", 0), 0u) << "not an output: " << wanted;
    ASSERT_NE(eq, std::string::npos) << "no ' = ' in: " << wanted;
    // For "out2 (1x3 int32) = 1 2 3" the separator is at 16, so head is "2 (1x3 int32)", the
    // bracket is found at 1 and k becomes 2.
    std::string head = wanted.substr(3, eq - 3);
    const std::size_t open = head.find(" (");
    const std::size_t k = std::stoul(head.substr(0, open));
    // Outputs are numbered from 1 in the table; both bounds are asserted before k - 1 is used as
    // an index.
    ASSERT_GE(k, 1u);
    ASSERT_LE(k, r.outputs.size()) << "output " << k << " was not returned";
    const mxArray* a = r.outputs[k - 1].get();
    ASSERT_NE(a, nullptr) << "output " << k << " left empty";

    if (open != std::string::npos) {
        std::istringstream desc(head.substr(open + 2));
        std::size_t rows = 0, cols = 0;
        char x = 0;
        std::string cls;
        // "1x3 int32)" splits into 1, x, 3 and "int32)"; the closing bracket sticks to the class
        // and is taken off below.
        desc >> rows >> x >> cols >> cls;
        ASSERT_EQ(x, 'x') << "size not RxC in: " << wanted;
        if (!cls.empty() && cls.back() == ')')
            cls.pop_back();
        EXPECT_EQ(mxGetM(a), rows) << "rows of output " << k;
        EXPECT_EQ(mxGetN(a), cols) << "columns of output " << k;
        EXPECT_EQ(mexhost::className(mxGetClassID(a)), cls) << "class of output " << k;
    }

    // "[]" stands for an output without elements and leaves this empty, so the size comparison
    // then demands an empty array.
    std::vector<double> expected;
    const std::string values = trim(wanted.substr(eq + 3));
    if (values != "[]") {
        std::istringstream vs(values);
        std::string v;
        while (vs >> v) {
            char* end = nullptr;
            expected.push_back(std::strtod(v.c_str(), &end));
            // The whole word must have been consumed, otherwise "1.5x" would pass as 1.5.
            ASSERT_EQ(*end, '\0') << "not a number: '" << v << "' in " << wanted;
        }
    }
    const std::vector<double> actual = mexhost::toDoubles(a);
    ASSERT_EQ(actual.size(), expected.size()) << "element count of output " << k;
    for (std::size_t e = 0; e < actual.size(); ++e)
        EXPECT_TRUE(sameValue(expected[e], actual[e]))
            << "output " << k << " element " << e + 1 << ": expected " << expected[e] << ", got "
            << actual[e];
}

// The mexrun call in MATLAB syntax: the arguments as they are, separated by
// commas, and the outputs out1, out2, ... asked for; a refused call without
// --nargout is shown without outputs (the refusal is the same).
std::string matlabCall(const std::string& call, bool refused)
{
    std::vector<std::string> words = splitCall(call);
    // -1 means that no --nargout was given, which differs from an explicit 0.
    int nlhs = -1;
    std::size_t w = 0;
    if (words.size() > 2 && words[0] == "--nargout") {
        nlhs = std::stoi(words[1]);
        w = 2;
    }
    const std::string name = words.at(w++);
    if (nlhs < 0)
        nlhs = refused ? 0 : definedOutputs().at(name);
    std::string out;
    if (nlhs >= 1) {
        out = "[";
        for (int k = 1; k <= nlhs; ++k)
            out += (k > 1 ? ", out" : "out") + std::to_string(k);
        out += "] = ";
    }
    out += name + "(";
    // "--nargout 2 hiertree a b" becomes "[out1, out2] = hiertree(a, b)". splitCall has removed
    // the double quotes, so an argument quoted for the shell appears here without them.
    for (std::size_t i = w; i < words.size(); ++i)
        out += (i > w ? ", " : "") + words[i];
    return out + ")";
}

// A refusal as the table writes it: refused: MODULE:reason "text".
struct Refusal {
    std::string identifier;
    std::string message;
};

bool isRefusal(const std::string& expectation)
{
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    return expectation.rfind("refused: ", 0) == 0;
}

Refusal readRefusal(const std::string& expectation)
{
    const std::size_t begin = std::string("refused: ").size();
    // The first blank followed by a quote ends the identifier. Callers test isRefusal first, so
    // the string is not empty and back() is defined.
    const std::size_t quote = expectation.find(" \"", begin);
    EXPECT_NE(quote, std::string::npos) << "no quoted message in " << expectation;
    EXPECT_EQ(expectation.back(), '"') << "unterminated message in " << expectation;
    if (quote == std::string::npos || expectation.back() != '"')
        return {};
    // The 3 taken off covers the blank and both quotes. In refused: a:b "No." the text starts at 9
    // and the blank is at 12 of 18 characters, giving "a:b" and 18 - 12 - 3 = 3 characters, "No.".
    return {expectation.substr(begin, quote - begin),
            expectation.substr(quote + 2, expectation.size() - quote - 3)};
}

// The text is one of the message table's and the identifier is the module
// the row calls with that text's reason.
bool inMessageTable(const std::string& module, const Refusal& refusal)
{
    // The first row with this text decides, whether or not its identifier agrees; a text without a
    // row gives false.
    for (const messages::Message& m : messages::kAll)
        if (refusal.message == m.text)
            return refusal.identifier == module + ":" + m.reason;
    return false;
}

void checkRow(const Row& row)
{
    // The local name hides the function from its own initializer on, hence the leading colons.
    const std::map<std::string, int>& definedOutputs = ::definedOutputs();
    std::vector<std::string> words = splitCall(row.call);
    int nlhs = -1;
    std::size_t w = 0;
    if (w + 1 < words.size() && words[w] == "--nargout") {
        nlhs = std::stoi(words[w + 1]);
        w += 2;
    }
    ASSERT_LT(w, words.size()) << "no module named";
    const std::string name = words[w++];
    const auto defined = definedOutputs.find(name);
    ASSERT_NE(defined, definedOutputs.end()) << "unknown module " << name;
    if (nlhs < 0)
        nlhs = defined->second;

    // Owns the arguments for the length of the call; the raw pointers below borrow from it.
    std::vector<mexhost::Array> inputs;
    for (; w < words.size(); ++w) {
        // An argument that cannot be parsed is a fault in the table, and FAIL leaves checkRow
        // before the module is called.
        try {
            inputs.push_back(mexrun::parseArgument(words[w]));
        } catch (const mexrun::UsageError& e) {
            FAIL() << "argument '" << words[w] << "': " << e.what();
        }
    }
    std::vector<const mxArray*> raw;
    for (const auto& a : inputs)
        raw.push_back(a.get());
    mexhost::CallResult r = testsupport::module(name).call(nlhs, raw);

    ASSERT_FALSE(r.uncaught) << r.message;
    EXPECT_EQ(r.strayArrays, 0u) << "arrays left behind";
    // A refusal must match in both text and identifier and must come without outputs. The return
    // keeps the text from being read as output values.
    if (isRefusal(row.expectation)) {
        const Refusal refusal = readRefusal(row.expectation);
        EXPECT_TRUE(r.refused) << "not refused";
        EXPECT_EQ(r.message, refusal.message);
        EXPECT_EQ(r.identifier, refusal.identifier);
        EXPECT_TRUE(r.outputs.empty());
        return;
    }
    ASSERT_FALSE(r.refused) << "refused: " << r.message;
    // Asking for no output still yields one, so 0 is compared as 1.
    ASSERT_EQ(r.outputs.size(), static_cast<std::size_t>(nlhs < 1 ? 1 : nlhs));
    std::size_t begin = 0;
    // Steps over each "; ". After the last piece begin is size + 2, which ends the loop. Because
    // of <=, an empty expectation or one that ends in "; " still hands an empty piece to
    // checkOutput, which fails it.
    while (begin <= row.expectation.size()) {
        std::size_t end = row.expectation.find("; ", begin);
        if (end == std::string::npos)
            end = row.expectation.size();
        checkOutput(r, trim(row.expectation.substr(begin, end - begin)));
        begin = end + 2;
    }
}

} // namespace

TEST(BadInputTable, EveryRowGivesWhatItStates)
{
    // Goes from this source file up to the directory above tests, so the source tree must still be
    // at its compile-time path when the test runs.
    const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "docs" / "bad_input.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;

    std::vector<Row> rows;
    std::set<std::string> modulesSeen;
    std::string line;
    // Counts all lines, prose included, so the number is the line in the Markdown file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.rfind("|", 0) != 0)
            continue;
        const std::vector<std::string> c = cells(line);
        // Passes over the heading row, the rule under it and tables with fewer than three columns.
        if (c.size() < 3 || c[0] == "Bad input" || c[0].rfind("---", 0) == 0)
            continue;
        // A missing cell, or a bar within a cell, changes the count and stops the test, so that no
        // row is dropped in silence.
        ASSERT_EQ(c.size(), 4u) << "line " << number << ": four cells expected";
        const std::string& call = c[1];
        const std::string& matlab = c[2];
        const std::string& expectation = c[3];
        auto quoted = [](const std::string& cell) {
            return cell.size() >= 2 && cell.front() == '`' && cell.back() == '`';
        };
        if (quoted(call)) {
            rows.push_back({number, call.substr(1, call.size() - 2), expectation});
            std::vector<std::string> words = splitCall(rows.back().call);
            // Skips the option in the same way as checkRow, so the module named here is the one
            // that will be called.
            const std::string module = words.size() > 2 && words[0] == "--nargout" ? words[2] : words.at(0);
            modulesSeen.insert(module);
            EXPECT_EQ(matlab, "`" + matlabCall(rows.back().call, isRefusal(expectation)) + "`")
                << "line " << number << ": the MATLAB call is not the mexrun call";
            if (isRefusal(expectation)) {
                EXPECT_TRUE(inMessageTable(module, readRefusal(expectation)))
                    << "line " << number << ": a refusal the modules do not have: " << expectation;
            }
        } else if (quoted(matlab)) {
            // Run in the real hosts only: the module is the name the call opens with.
            const std::string shown = matlab.substr(1, matlab.find('(') - 1);
            // "[out1] = robscale" is cut after its last blank or equals sign. Without an
            // assignment npos + 1 wraps to 0 and the whole name stays. These rows do not count
            // towards modulesSeen.
            const std::string module = shown.substr(shown.find_last_of(" =") + 1);
            if (isRefusal(expectation)) {
                EXPECT_TRUE(inMessageTable(module, readRefusal(expectation)))
                    << "line " << number << ": a refusal the modules do not have: " << expectation;
            }
        } else {
            // A case without a call must say why it is not run.
            EXPECT_EQ(expectation.rfind("untested-by-table:", 0), 0u)
                << "line " << number << " has neither a call nor the mark";
        }
    }
    // Each module needs at least one row with a mexrun call. The names are those of
    // definedOutputs, so a new module has to be entered in both places.
    const std::set<std::string> all = {
        "medoidpart", "medoiddata",    "hiertree",   "fuzzypart",   "fuzzypartexp", "binsplit",
        "mixdiss",    "nearestmedoid", "robscale",   "robskew",     "ellipsehull",  "mdsprep",
        "pairdist",   "medoidswap",    "singletree", "nearestdist", "clustersums"};
    EXPECT_EQ(modulesSeen, all);

    // The calls start once the whole table has been read, so a row with the wrong number of cells
    // stops the test before a module runs.
    for (const Row& row : rows) {
        SCOPED_TRACE("docs/bad_input.md:" + std::to_string(row.line) + ": " + row.call);
        checkRow(row);
    }
}
