// SPDX-License-Identifier: BSD-3-Clause
// The thread count callers read from MEXCLUSTER_THREADS, and what a module
// says when the value is not used as given.
#include "common/thread_setting.hpp"
#include "support/module_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Reading = parallel::ThreadSetting::Reading;

TEST(ThreadSetting, PositiveWholeNumbersAreUsedAndTheRestIgnored)
{
    const int cores = 6; // what the process may use, as the caller found it
    struct Case {
        const char* text;
        int threads;
        Reading reading;
    } cases[] = {
        {nullptr, cores, Reading::unset},
        {"1", 1, Reading::used},
        {"3", 3, Reading::used},
        {"8", 8, Reading::used}, // above the cores: used as given
        {"04", 4, Reading::used},
        {"1024", 1024, Reading::used},
        {"1025", 1024, Reading::clamped},
        {"99999", 1024, Reading::clamped},
        {"123456789012345678901234567890", 1024, Reading::clamped},
        {"0", cores, Reading::ignored},
        {"00", cores, Reading::ignored},
        {"-1", cores, Reading::ignored},
        {"+3", cores, Reading::ignored},
        {"abc", cores, Reading::ignored},
        {"", cores, Reading::ignored},
        {"2.5", cores, Reading::ignored},
        {"4.0", cores, Reading::ignored},
        {"1e3", cores, Reading::ignored},
        {" 3", cores, Reading::ignored},
        {"3 ", cores, Reading::ignored},
        {"4x", cores, Reading::ignored},
    };
    for (const Case& c : cases) {
        const parallel::ThreadSetting s = parallel::readThreadSetting(c.text, cores);
        const std::string shown = c.text == nullptr ? "unset" : "'" + std::string(c.text) + "'";
        EXPECT_EQ(s.threads, c.threads) << shown;
        EXPECT_EQ(s.reading, c.reading) << shown;
    }
}

// The variable as a module reads it: each call reads it afresh; a value
// not used as given is reported once per module with the value and the
// count used, and the call goes on; a value used as given says nothing.
// Each case calls a module of its own, since a module warns only once.
class ThreadVariable : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("MEXCLUSTER_THREADS"); }

    static testsupport::CallResult callRobscale()
    {
        return testsupport::callModule("robscale", 1, testsupport::makeColumn({1, 2, 4, 8}));
    }
};

TEST_F(ThreadVariable, AnIgnoredValueIsReportedOnceWithTheCountUsed)
{
    setenv("MEXCLUSTER_THREADS", "abc", 1);
    const testsupport::CallResult first = callRobscale();
    testsupport::expectSucceeded(first, 1);
    ASSERT_EQ(first.warnings.size(), 1u);
    EXPECT_EQ(first.warnings[0].identifier, "mexcluster:badThreadCount");
    EXPECT_EQ(first.warnings[0].message, "MEXCLUSTER_THREADS=\"abc\" is not a positive whole number and is "
                                         "ignored: " +
                                             std::to_string(parallel::availableCores()) +
                                             " threads used, one a core this process may use.");
    setenv("MEXCLUSTER_THREADS", "0", 1);
    const testsupport::CallResult second = callRobscale();
    testsupport::expectSucceeded(second, 1);
    EXPECT_TRUE(second.warnings.empty());
    EXPECT_EQ(testsupport::values(second, 0), testsupport::values(first, 0));
}

TEST_F(ThreadVariable, AValueAboveTheMostIsCutAndReported)
{
    setenv("MEXCLUSTER_THREADS", "99999", 1);
    const testsupport::CallResult r = testsupport::callModule(
        "mixdiss", 1, testsupport::makeScalar(2), testsupport::makeScalar(1), testsupport::makeColumn({0, 3}),
        testsupport::makeScalar(-9), testsupport::makeScalar(1), testsupport::makeScalar(4),
        testsupport::makeScalar(1));
    testsupport::expectSucceeded(r, 1);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].identifier, "mexcluster:threadCountTooLarge");
    EXPECT_EQ(
        r.warnings[0].message,
        "MEXCLUSTER_THREADS=\"99999\" is above 1024, the most threads a module uses: 1024 threads used.");
    EXPECT_EQ(testsupport::values(r, 0), std::vector<double>{3});
}

TEST_F(ThreadVariable, AnUnreadableValueIsShownEscaped)
{
    setenv("MEXCLUSTER_THREADS", "7\t\"\xC3\xA9", 1);
    const testsupport::CallResult r =
        testsupport::callModule("mdsprep", 1, testsupport::makeDouble(2, 2, {0, 1, 1, 0}),
                                testsupport::makeScalar(2), testsupport::makeScalar(0));
    testsupport::expectSucceeded(r, 1);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].message.rfind("MEXCLUSTER_THREADS=\"7\\x09\\x22\\xC3\\xA9\" is not", 0), 0u)
        << r.warnings[0].message;
}

TEST_F(ThreadVariable, ValuesUsedAsGivenAndAnUnsetVariableSayNothing)
{
    for (const char* text : {"1", "2", "16", static_cast<const char*>(nullptr)}) {
        if (text != nullptr)
            setenv("MEXCLUSTER_THREADS", text, 1);
        else
            unsetenv("MEXCLUSTER_THREADS");
        const testsupport::CallResult r = testsupport::callModule(
            "hiertree", 3, testsupport::makeScalar(3), testsupport::makeColumn({0, 1, 4, 2}),
            testsupport::makeScalar(1), testsupport::makeScalar(1));
        testsupport::expectSucceeded(r, 3);
        EXPECT_TRUE(r.warnings.empty()) << (text != nullptr ? text : "unset");
    }
}

} // namespace
