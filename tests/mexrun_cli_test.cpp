// SPDX-License-Identifier: BSD-3-Clause
// The command-line host: reading arguments and CSV files, printing, and the
// exit codes a shell script relies on.
#include "tools/mexrun/mexrun.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/stat.h>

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

struct Outcome {
    std::string output; // stdout and stderr together
    int code;           // the exit code, -1 when mexrun did not exit
};

// Runs a shell command line that starts mexrun as $MEXRUN.
Outcome shell(const std::string& command)
{
    Outcome run{"", -1};
    FILE* p = popen(("MEXRUN=" + std::string(MEXLIB_MEXRUN) + "; " + command + " 2>&1").c_str(), "r");
    if (p == nullptr)
        return run;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr)
        run.output += buf;
    const int status = pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

Outcome mexrun(const std::string& args)
{
    return shell("\"$MEXRUN\" " + args);
}

int runMexrun(const std::string& args)
{
    return mexrun(args).code;
}

std::string mexrunOutput(const std::string& args)
{
    return mexrun(args).output;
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
        {"@" + table + ":1,2,5", table + ":2: no column 5 (the line has 4)"},
        {"@" + table + ":4,7-999999999", table + ":2: no column 7 (the line has 4)"},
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

// Outcome as a process, like the exit codes: a mistyped module is named with
// the one meant; an argument error is one line pointing at --help; outputs
// carry their names.
TEST(MexrunExitCodes, MessagesReadWell)
{
    const std::string typo = mexrunOutput("medoidpar 4 2 \"[0;1;1;5;2;6;6]\"");
    EXPECT_NE(typo.find("no module 'medoidpar'"), std::string::npos) << typo;
    EXPECT_NE(typo.find("did you mean medoidpart?"), std::string::npos) << typo;
    EXPECT_NE(typo.find("binsplit, clustersums, ellipsehull"), std::string::npos) << typo;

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

namespace {

namespace fs = std::filesystem;

// A fresh folder with a log that the probe libraries write to: "loaded"
// when a constructor ran, "called N" for each call with N outputs.
class ProbeFolder {
public:
    explicit ProbeFolder(const std::string& name) : dir_(::testing::TempDir() + "mexrun_" + name)
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    std::string path(const std::string& file) const { return dir_ + "/" + file; }
    std::string copy(const std::string& from, const std::string& file) const
    {
        fs::copy_file(from, path(file), fs::copy_options::overwrite_existing);
        return path(file);
    }
    // mexrun ARGS started in the folder, with the log's path in the environment.
    Outcome run(const std::string& args) const
    {
        return shell("cd '" + dir_ + "' && MEXRUN_PROBE_LOG='" + path("log") + "' \"$MEXRUN\" " + args);
    }
    std::string log() const
    {
        std::ifstream in(path("log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string dir_;
};

} // namespace

// Nothing but a file with this platform's module suffix that exports
// mexFunction reaches the loader: the probe's constructor never runs.
TEST(MexrunLoading, OnlyModuleFilesAreLoaded)
{
    const ProbeFolder folder("loading");
    folder.copy(MEXLIB_LOADING_PROBE, "probe.so");
    folder.copy(MEXLIB_LOADING_PROBE, "probe");
    folder.copy(MEXLIB_LOADING_PROBE, "probe.mexw64");
    folder.copy(MEXLIB_LOADING_PROBE, "probe.mex");
    folder.copy(MEXLIB_CONSTRUCTOR_PROBE, "no_entry.mexa64");
    std::ofstream(folder.path("text.mexa64")) << "not a library\n";
    fs::create_directories(folder.path("folder.mexa64"));
    ASSERT_EQ(mkfifo(folder.path("fifo.mexa64").c_str(), 0600), 0);
    struct Case {
        std::string module, says;
    } cases[] = {
        {"./probe.so", "./probe.so is not a module file: mexrun loads .mexa64 files only"},
        {"./probe", "./probe is not a module file: mexrun loads .mexa64 files only"},
        {"./probe.mexw64",
         "./probe.mexw64 is a module for Windows (.mexw64); this mexrun runs .mexa64 modules"},
        {"./probe.mex", "./probe.mex is a module for GNU Octave (.mex)"},
        {"./no_entry.mexa64", "./no_entry.mexa64 is no module: it exports no mexFunction"},
        {"./text.mexa64", "./text.mexa64 is not a shared library (no ELF file)"},
        {"./folder.mexa64", "./folder.mexa64 is not a regular file"},
        {"./fifo.mexa64", "./fifo.mexa64 is not a regular file"},
        {"./missing.mexa64", "./missing.mexa64: No such file or directory"},
        {folder.path("probe.so"), folder.path("probe.so") + " is not a module file"},
    };
    for (const Case& c : cases) {
        const Outcome run = folder.run(c.module + " 1");
        EXPECT_EQ(run.code, 2) << c.module << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.module << ": " << run.output;
        EXPECT_EQ(folder.log(), "") << c.module;
    }
}

// A module of no known name is called once, with one output unless
// --nargout says otherwise; one that assigns no output it was asked for
// fails with 3.
TEST(MexrunLoading, ForeignModuleIsCalledOnce)
{
    const ProbeFolder folder("foreign");
    folder.copy(MEXLIB_LOADING_PROBE, "foreign.mexa64");
    struct Case {
        std::string args, log, output;
        int code;
    } cases[] = {
        {"./foreign.mexa64 1", "loaded\ncalled 1\n", "out1 (1x1 double) =\n   1\n\n", 0},
        {"--nargout 3 ./foreign.mexa64 1", "loaded\ncalled 3\n", "out3 (1x1 double) =\n   3\n\n", 0},
        {"--nargout 0 ./foreign.mexa64 1", "loaded\ncalled 0\n", "out1 (1x1 double) =\n   0\n\n", 0},
        {"--nargout 0 ./foreign.mexa64 0", "loaded\ncalled 0\n", "", 0},
        {"./foreign.mexa64 0", "loaded\ncalled 1\n",
         "foreign.mexa64: internal error: output 1 not assigned\n", 3},
        {"--nargout 2 ./foreign.mexa64 0", "loaded\ncalled 2\n", "internal error: output 1 not assigned\n",
         3},
        {"./foreign.mexa64 2", "loaded\ncalled 1\n", "foreign.mexa64: warning: given 2 [probe:two]\n", 0},
    };
    for (const Case& c : cases) {
        fs::remove(folder.path("log"));
        const Outcome run = folder.run(c.args);
        EXPECT_EQ(run.code, c.code) << c.args << ": " << run.output;
        EXPECT_EQ(folder.log(), c.log) << c.args;
        if (c.output.empty())
            EXPECT_EQ(run.output, "") << c.args;
        else
            EXPECT_NE(run.output.find(c.output), std::string::npos) << c.args << ": " << run.output;
    }
    EXPECT_EQ(folder.run("--nargout 3 ./foreign.mexa64 1").output.find("out4"), std::string::npos);
}

// A bare name is looked for in the module folder only: not in the current
// folder, not on the loader's search path.
TEST(MexrunLoading, BareNameOnlyFromTheModuleFolder)
{
    const ProbeFolder folder("bare");
    folder.copy(MEXLIB_LOADING_PROBE, "foreign.mexa64");
    fs::create_directories(folder.path("empty"));
    const Outcome elsewhere = folder.run("--dir empty foreign 1");
    EXPECT_EQ(elsewhere.code, 2) << elsewhere.output;
    EXPECT_NE(elsewhere.output.find("no module 'foreign' in empty"), std::string::npos) << elsewhere.output;
    const Outcome searchPath = folder.run("--dir empty foreign.mexa64 1");
    EXPECT_EQ(searchPath.code, 2) << searchPath.output;
    EXPECT_EQ(shell("cd '" + folder.path("") +
                    "' && LD_LIBRARY_PATH=. MEXRUN_PROBE_LOG=log MEXRUN_MODULE_DIR=empty " +
                    "\"$MEXRUN\" foreign 1")
                  .code,
              2);
    EXPECT_EQ(folder.log(), "");

    const Outcome inFolder = folder.run("--dir . foreign 1");
    EXPECT_EQ(inFolder.code, 0) << inFolder.output;
    EXPECT_EQ(folder.log(), "loaded\ncalled 1\n");
}

// What a CSV read refuses: what is no regular text file, what is too large,
// a number beyond the range of a double; each message says where, with the
// bytes of the field escaped.
TEST(MexrunCsv, RefusalsSayWhatAndWhere)
{
    const std::string tooLarge = ::testing::TempDir() + "mexrun_large.csv";
    std::ofstream(tooLarge) << "1\n";
    std::filesystem::resize_file(tooLarge, mexrun::kLargestCsv + 1); // sparse: no disk used
    const std::string nul = tempFile("mexrun_nul.csv", std::string("1,2\n3,\0,4\n", 10));
    const std::string range = tempFile("mexrun_range.csv", "a,b\n1,2\n3,-1e999\n");
    const std::string bytes = tempFile("mexrun_bytes.csv", "1\n\x01\xfe\\z\n");
    const std::string longField = tempFile("mexrun_long.csv", "1\n" + std::string(100, 'a') + "\n");
    struct Error {
        std::string argument, says;
    } errors[] = {
        {"@" + ::testing::TempDir(), "cannot read '" + ::testing::TempDir() + "': a folder, not a CSV file"},
        {"@/dev/zero", "cannot read '/dev/zero': not a regular file, not a CSV file"},
        {"@" + tooLarge, "cannot read '" + tooLarge + "': larger than 1 GiB, the most mexrun reads"},
        {"@" + nul, nul + ":2: a NUL byte in column 2: this is no text file"},
        {"@" + range, range + ":3: column 2 ('-1e999') is beyond the range of a double"},
        {"@" + bytes, bytes + ":2: column 1 ('\\x01\\xfe\\\\z') is not a number"},
        {"@" + longField, longField + ":2: column 1 ('" + std::string(40, 'a') + "...') is not a number"},
    };
    for (const Error& e : errors)
        EXPECT_NE(csvError(e.argument).find(e.says), std::string::npos)
            << e.argument << ": " << csvError(e.argument);
    std::filesystem::remove(tooLarge);
}

// A header is not data: not checked against the column choice, and not read
// as a row when its numbers happen to be chosen (a header of counts and
// class names, as scikit-learn's data files have). A first line of a table
// without header keeps its row.
TEST(MexrunCsv, HeaderIsNotData)
{
    const std::string counted = tempFile("mexrun_counted.csv", "3,6,class_0,class_1,class_2\n"
                                                               "1,2,3,4,5,6,0\n7,8,9,10,11,12,1\n"
                                                               "13,14,15,16,17,18,2\n");
    const std::string headerless = tempFile("mexrun_headerless.csv", "1,2,x,3\n4,5,y,6\n");
    struct Case {
        std::string argument;
        std::size_t rows, cols;
        std::vector<double> values;
    } cases[] = {
        {"@" + counted + ":1-6", 3, 6, {1, 7, 13, 2, 8, 14, 3, 9, 15, 4, 10, 16, 5, 11, 17, 6, 12, 18}},
        {"@" + counted + ":1-2", 3, 2, {1, 7, 13, 2, 8, 14}},
        {"@" + counted + ":7", 3, 1, {0, 1, 2}},
        {"@" + headerless + ":1-2", 2, 2, {1, 4, 2, 5}},
        {"@" + headerless + ":4,1", 2, 2, {3, 6, 1, 4}},
    };
    for (const Case& c : cases) {
        Parsed p = parsed(c.argument);
        EXPECT_EQ(p.rows, c.rows) << c.argument;
        EXPECT_EQ(p.cols, c.cols) << c.argument;
        EXPECT_EQ(p.values, c.values) << c.argument;
    }
    // A short first line of numbers is data, and checked.
    const std::string shortRow = tempFile("mexrun_short.csv", "1,2\n3,4,5\n");
    EXPECT_NE(csvError("@" + shortRow + ":1-3").find(shortRow + ":1: no column 3 (the line has 2)"),
              std::string::npos)
        << csvError("@" + shortRow + ":1-3");
}

// Numbers beyond the range of a double are refused, smaller ones round to
// the nearest double; class wrappers convert as MATLAB does (rounded,
// saturated, NaN as 0 for integers; beyond the largest single, infinite).
TEST(MexrunArguments, RangeAndClassConversion)
{
    for (const char* bad :
         {"1e999", "-1e999", "[1 1e999]", "int32(1e999)", "logical(NaN)", "int32(sparse(1))"})
        EXPECT_THROW(parseArgument(bad), mexrun::UsageError) << bad;
    EXPECT_NE(csvError("[1 1e999]").find("'1e999' in matrix literal is beyond the range of a double"),
              std::string::npos)
        << csvError("[1 1e999]");
    struct Case {
        std::string text;
        std::vector<double> values;
    } cases[] = {
        {"1e-400", {0.0}},
        {"4.9406564584124654e-324", {std::numeric_limits<double>::denorm_min()}},
        {"int32([2.5 -2.5 1e10 -1e10 NaN Inf])", {3, -3, 2147483647.0, -2147483648.0, 0, 2147483647.0}},
        {"uint8([-1 300 254.5 0.49])", {0, 255, 255, 0}},
        {"single([1e39 -1e39 3.4028235e38])", {HUGE_VAL, -HUGE_VAL, std::numeric_limits<float>::max()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(c.text).values, c.values) << c.text;
}

// Every way a run can fail exits non-zero, with a message: the arguments
// (2), the module's refusal (1), an output that cannot be written (4).
TEST(MexrunExitCodes, EveryRefusalExitsNonZero)
{
    const std::string dir = ::testing::TempDir() + "mexrun_outputs";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/full");
    std::filesystem::create_symlink("/dev/full", dir + "/full/out1.csv");
    std::ofstream(dir + "/file") << "x\n";
    struct Case {
        std::string command;
        int code;
        std::string says;
    } cases[] = {
        {"\"$MEXRUN\" robscale @/dev/zero", 2, "'/dev/zero': not a regular file"},
        {"\"$MEXRUN\" robscale @" + dir, 2, "a folder, not a CSV file"},
        {"\"$MEXRUN\" robscale 1e999", 2, "beyond the range of a double"},
        {"\"$MEXRUN\" robscale \"'abc'\"", 1,
         "robscale: Input must be vector of doubles [robscale:notDouble]\n"},
        {"\"$MEXRUN\" --csv " + dir + "/file robscale \"[1;2;3]\"", 2, "cannot make the folder"},
        {"\"$MEXRUN\" --csv " + dir + "/full robscale \"[1;2;3]\"", 4,
         "cannot write " + dir + "/full/out1.csv: No space left on device"},
        {"(\"$MEXRUN\" robscale \"[1;2;3]\" >/dev/full)", 4, "cannot write the outputs to standard output"},
    };
    for (const Case& c : cases) {
        const Outcome run = shell(c.command);
        EXPECT_EQ(run.code, c.code) << c.command << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.command << ": " << run.output;
        EXPECT_EQ(run.output.find("out1 scale"), std::string::npos) << c.command << ": " << run.output;
    }
}

// Every built module is one of this library's to mexrun: asked for all its
// outputs and shown with their names.
TEST(MexrunPrinting, EveryModuleHasOutputNames)
{
    const std::string suffix = MEXLIB_MODULE_SUFFIX;
    std::size_t modules = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MEXLIB_MODULE_DIR)) {
        const std::string file = entry.path().filename().string();
        if (file.size() <= suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        ++modules;
        EXPECT_FALSE(mexrun::outputNames(file.substr(0, file.size() - suffix.size())).empty()) << file;
    }
    EXPECT_GT(modules, 0u) << "no module built in " << MEXLIB_MODULE_DIR;
}
