// SPDX-License-Identifier: BSD-3-Clause
// The command-line host: reading arguments and CSV files, printing, and the
// exit codes a shell script relies on.
#include "tools/mexrun/mexrun.hpp"

#include <gtest/gtest.h>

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
    for (const char* bad :
         {"", "abc", "[1 2; 3]", "[1 x]", "[1 2", "0x10", "foo(3)", "@/nonexistent/file.csv"})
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
    EXPECT_THROW(mexrun::readCsv(tempFile("mexrun_b.csv", "1,2\n3,x\n")), mexrun::UsageError);
    EXPECT_THROW(mexrun::readCsv(tempFile("mexrun_c.csv", "1,2\n3\n")), mexrun::UsageError);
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

TEST(MexrunExitCodes, UsageErrorsExitWithTwo)
{
    EXPECT_EQ(runMexrun(""), 2);
    EXPECT_EQ(runMexrun("--nargout"), 2);
    EXPECT_EQ(runMexrun("--bogus 1 medoidpart"), 2);
    EXPECT_EQ(runMexrun("no_such_module 1"), 2);
    EXPECT_EQ(runMexrun("--help"), 0);
}
