// SPDX-License-Identifier: BSD-3-Clause
// The command-line host: reading arguments and CSV files, printing, and the
// exit codes a shell script relies on.
#include "tools/mexrun/mexrun.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using mexrun::parseArgument;

namespace {

struct Parsed {
    std::size_t rows, cols;
    mxClassID id;
    std::vector<double> values;
};

Parsed parsed(const std::string& text)
{
    mexhost::Array a = parseArgument(text);
    return {mxGetM(a.get()), mxGetN(a.get()), mxGetClassID(a.get()),
            mxIsSparse(a.get()) ? std::vector<double>{} : mexhost::toDoubles(a.get())};
}

std::string tempFile(const std::string& name, const std::string& content)
{
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << content;
    return path;
}

int runMexrun(const std::string& args)
{
    int status = std::system((std::string(MEXLIB_MEXRUN) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What mexrun prints on stdout and stderr together.
std::string mexrunOutput(const std::string& args)
{
    std::string out;
    FILE* p = popen((std::string(MEXLIB_MEXRUN) + " " + args + " 2>&1").c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr)
        out += buf;
    pclose(p);
    return out;
}

std::string csvError(const std::string& argument)
{
    try {
        parseArgument(argument);
    } catch (const mexrun::UsageError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(MexrunArguments, NumbersLiteralsAndWrappers)
{
    struct Case {
        std::string text;
        std::size_t rows, cols;
        mxClassID id;
        std::vector<double> values;
    } cases[] = {
        {"4", 1, 1, mxDOUBLE_CLASS, {4}},
        {"-2.5e1", 1, 1, mxDOUBLE_CLASS, {-25}},
        {"[1 2; 3 4]", 2, 2, mxDOUBLE_CLASS, {1, 3, 2, 4}},
        {"[0;1;1;5]", 4, 1, mxDOUBLE_CLASS, {0, 1, 1, 5}},
        {"[1,2,3]", 1, 3, mxDOUBLE_CLASS, {1, 2, 3}},
        {"[]", 0, 0, mxDOUBLE_CLASS, {}},
        {"[Inf -Inf]", 1, 2, mxDOUBLE_CLASS, {HUGE_VAL, -HUGE_VAL}},
        {"int32([1 2])", 1, 2, mxINT32_CLASS, {1, 2}},
        {"single(3)", 1, 1, mxSINGLE_CLASS, {3}},
        {"logical([0;2])", 2, 1, mxLOGICAL_CLASS, {0, 1}},
        {"'ab'", 1, 2, mxCHAR_CLASS, {97, 98}},
    };
    for (const Case& c : cases) {
        Parsed p = parsed(c.text);
        EXPECT_EQ(p.rows, c.rows) << c.text;
        EXPECT_EQ(p.cols, c.cols) << c.text;
        EXPECT_EQ(p.id, c.id) << c.text;
        EXPECT_EQ(p.values, c.values) << c.text;
    }
    EXPECT_TRUE(std::isnan(parsed("NaN").values[0]));
    mexhost::Array z = parseArgument("complex([1 2])");
    EXPECT_TRUE(mxIsComplex(z.get()));
    mexhost::Array s = parseArgument("sparse([0 3; 0 0])");
    EXPECT_TRUE(mxIsSparse(s.get()));
    EXPECT_EQ(mxGetScalar(s.get()), 0.0);
    EXPECT_EQ(mxGetScalar(parseArgument("sparse(4)").get()), 4.0);
    EXPECT_EQ(mxGetScalar(parseArgument("sparse([5 0; 0 1])").get()), 5.0);
}

TEST(MexrunArguments, UnusableArgumentsAreUsageErrors)
{
    for (const char* bad : {"", "abc", "[1 2; 3]", "[1 x]", "[1 2", "0x10", "foo(3)",
                            "@/nonexistent/file.csv", "[1,,2]", "[,1]", "[1;,2]"})
        EXPECT_THROW(parseArgument(bad), mexrun::UsageError) << bad;
}

TEST(MexrunCsv, HeaderSkippedEmptyFieldsAreNaN)
{
    const std::string path = tempFile("mexrun_a.csv", "x,y\n1,2\n3,\n\n5,6\r\n");
    mexhost::Array a = mexrun::readCsv(path);
    ASSERT_EQ(mxGetM(a.get()), 3u);
    ASSERT_EQ(mxGetN(a.get()), 2u);
    std::vector<double> v = mexhost::toDoubles(a.get());
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 3);
    EXPECT_EQ(v[2], 5);
    EXPECT_EQ(v[3], 2);
    EXPECT_TRUE(std::isnan(v[4]));
    EXPECT_EQ(v[5], 6);
    EXPECT_THROW(mexrun::readCsv(tempFile("mexrun_c.csv", "1,2\n3\n")), mexrun::UsageError);
    // A comma may end a matrix row, as in MATLAB.
    EXPECT_EQ(parsed("[1,2,]").values, (std::vector<double>{1, 2}));
}

// Columns chosen from a table with a text column, and errors that say where
// and why.
TEST(MexrunCsv, ChosenColumnsAndErrorsThatNameTheField)
{
    const std::string table = tempFile("mexrun_e.csv", "a,b,kind,c\n1,2,x,3\n4,5,y,6\n");
    struct Case {
        std::string columns;
        std::size_t cols;
        std::vector<double> values;
    } cases[] = {{"1-2", 2, {1, 4, 2, 5}}, {"4,1", 2, {3, 6, 1, 4}}, {"4-", 1, {3, 6}}, {"2", 1, {2, 5}}};
    for (const Case& c : cases) {
        Parsed p = parsed("@" + table + ":" + c.columns);
        EXPECT_EQ(p.rows, 2u) << c.columns;
        EXPECT_EQ(p.cols, c.cols) << c.columns;
        EXPECT_EQ(p.values, c.values) << c.columns;
    }
    struct Error {
        std::string argument, says;
    } errors[] = {
        {"@" + table,
         table + ":2: column 3 ('x') is not a number; choose the numeric columns with @" + table + ":1-2"},
        {"@" + table + ":3", table + ":2: column 3 ('x') is not a number"},
        {"@" + table + ":1-5", table + ":1: no column 5 (the line has 4)"},
        {"@" + table + ":3-999999999", table + ":1: no column 5 (the line has 4)"},
        {"@" + table + ":0", "'0' is no column choice"},
        {"@/nonexistent/file.csv", "cannot read '/nonexistent/file.csv': No such file or directory"},
        {"@" + tempFile("mexrun_b.csv", "1,2\n3,x\n"), "mexrun_b.csv:2: column 2 ('x') is not a number"},
    };
    for (const Error& e : errors)
        EXPECT_NE(csvError(e.argument).find(e.says), std::string::npos)
            << e.argument << ": " << csvError(e.argument);
}

TEST(MexrunPrinting, LayoutAndRoundTripCsv)
{
    mexhost::Array a = parseArgument("[1 0.1; -20 NaN]");
    std::ostringstream shown, csv;
    mexrun::printArray(shown, "out1", a.get(), false);
    EXPECT_EQ(shown.str(), "out1 (2x2 double) =\n     1   0.1\n   -20   NaN\n\n");
    mexrun::writeCsv(csv, a.get());
    EXPECT_EQ(csv.str(), "1,0.10000000000000001\n-20,NaN\n");
    // What writeCsv writes, readCsv reads back bit for bit.
    mexhost::Array back = mexrun::readCsv(tempFile("mexrun_d.csv", csv.str()));
    EXPECT_EQ(mexhost::toDoubles(back.get())[2], 0.1);
}

// Run as a process, like the exit codes: a mistyped module is named with
// the one meant; an argument error is one line pointing at --help; outputs
// carry their names.
TEST(MexrunExitCodes, MessagesReadWell)
{
    const std::string typo = mexrunOutput("medoidpar 4 2 \"[0;1;1;5;2;6;6]\"");
    EXPECT_NE(typo.find("no module 'medoidpar'"), std::string::npos) << typo;
    EXPECT_NE(typo.find("did you mean medoidpart?"), std::string::npos) << typo;
    EXPECT_NE(typo.find("binsplit, ellipsehull"), std::string::npos) << typo;

    for (const char* args : {"--nargout x robscale 1", "robscale \"[1,,2]\"", "--bogus robscale 1"}) {
        const std::string text = mexrunOutput(args);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << args << ": " << text;
        EXPECT_NE(text.find("--help"), std::string::npos) << args << ": " << text;
    }

    const std::string shown = mexrunOutput("--nargout 6 medoidpart 4 2 \"[0;1;1;5;2;6;6]\"");
    EXPECT_NE(shown.find("out4 medoids (1x2 int32) =\n   1   4\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("out6 clustering (1x4 int32) ="), std::string::npos) << shown;
}

TEST(MexrunExitCodes, UsageErrorsExitWithTwo)
{
    EXPECT_EQ(runMexrun(""), 2);
    EXPECT_EQ(runMexrun("--nargout"), 2);
    EXPECT_EQ(runMexrun("--bogus 1 medoidpart"), 2);
    EXPECT_EQ(runMexrun("no_such_module 1"), 2);
    EXPECT_EQ(runMexrun("--help"), 0);
}
