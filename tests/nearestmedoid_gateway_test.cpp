// SPDX-License-Identifier: BSD-3-Clause
// The nearestmedoid module through the embedded host: outputs, every output
// count, and the refusals in their order.
#include "common/messages.hpp"
#include "support/module_fixture.hpp"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

const double nan = std::numeric_limits<double>::quiet_NaN();

// Objects (0, 0), (3, 4), (6, 8), (6, 9); medoids 1 and 3; Euclidean.
std::vector<Array> fourObjects(Array medoids)
{
    std::vector<Array> in;
    // The inputs are pushed in the order of the module's arguments: data (column-major), medoids,
    // missing codes, missing flags, variable types, metric. The refusal cases replace them by
    // position, so this order must not change. Types 4 and 4 add to 4p, which makes metric 1
    // Euclidean.
    in.push_back(makeDouble(4, 2, {0, 3, 6, 6, 0, 4, 8, 9}));
    in.push_back(std::move(medoids));
    in.push_back(makeRow({-9, -9}));
    in.push_back(makeRow({1, 1}));
    in.push_back(makeRow({4, 4}));
    in.push_back(makeScalar(1));
    return in;
}

TEST(NearestmedoidGateway, FourOutputs)
{
    // Object 2 is 5 from both medoids: the first listed wins.
    CallResult r = callWith("nearestmedoid", 4, fourObjects(makeRow({1, 3})));
    expectSucceeded(r, 4);
    EXPECT_EQ(classOf(r, 0), mxINT32_CLASS);
    EXPECT_EQ(shape(r, 0), std::make_pair(std::size_t{1}, std::size_t{4}));
    // The values are positions in the medoid list, not object numbers: objects 3 and 4 get 2
    // because medoid 3 is listed second.
    EXPECT_EQ(values(r, 0), (std::vector<double>{1, 1, 2, 2}));
    EXPECT_EQ(values(r, 1), (std::vector<double>{0, 5, 0, 1}));
    EXPECT_EQ(shape(r, 2), std::make_pair(std::size_t{2}, std::size_t{3}));
    // Column by column: counts 2 and 2, largest distances 5 and 1, means (0 + 5) / 2 and (0 + 1) /
    // 2.
    EXPECT_EQ(values(r, 2), (std::vector<double>{2, 2, 5, 1, 2.5, 0.5}));
    // The objective is the mean over all the objects, (0 + 5 + 0 + 1) / 4.
    EXPECT_EQ(values(r, 3), (std::vector<double>{1.5}));
    // Listed the other way round, object 2 follows medoid 3; medoids as a
    // column are accepted.
    r = callWith("nearestmedoid", 1, fourObjects(makeColumn({3, 1})));
    expectSucceeded(r, 1);
    EXPECT_EQ(values(r, 0), (std::vector<double>{2, 1, 1, 1}));
}

TEST(NearestmedoidGateway, EveryOutputCount)
{
    checkEveryOutputCount("nearestmedoid", 4, [] { return fourObjects(makeRow({1, 3})); });
}

TEST(NearestmedoidGateway, RefusalsInTheirOrder)
{
    // inputs is a function rather than a ready list, so that a case's arrays come into being
    // inside the loop, after the count of live arrays is taken.
    struct Case {
        const char* what;
        int nlhs;
        std::function<std::vector<Array>()> inputs;
        const char* message;
    };
    // Starts from the valid four-object call and swaps in one argument, leaving the other five as
    // they were.
    auto with = [](int position, Array a) {
        std::vector<Array> in = fourObjects(makeRow({1, 3}));
        in[static_cast<std::size_t>(position)] = std::move(a);
        return in;
    };
    // Each case also breaks every later rule, so the first failing test wins.
    const std::vector<Case> cases{
        {"five inputs", 9,
         [] {
             // The call also asks for nine outputs and names medoid 0, so the expected message
             // shows that the number of inputs is tested before either.
             std::vector<Array> in = fourObjects(makeRow({0}));
             in.pop_back();
             return in;
         },
         messages::kSixInputsRequired},
        {"five outputs", 5, [] { return fourObjects(mexhost::makeChar("a")); }, messages::kTooManyOutputs},
        {"data int32", 1,
         [] {
             // The medoids are text as well, so the message about the data shows that the data are
             // tested first.
             std::vector<Array> in = fourObjects(mexhost::makeChar("a"));
             in[0] = makeNumeric(mxINT32_CLASS, 2, 1, {1, 2});
             return in;
         },
         messages::kDataNotRealDouble},
        {"data sparse", 1, [&] { return with(0, makeSparse(4, 2, 3)); }, messages::kDataNotRealDouble},
        {"data complex", 1,
         [&] {
             return with(0, makeArray(mxDOUBLE_CLASS, {4, 2}, true));
         },
         messages::kDataNotRealDouble},
        {"medoids text", 1, [&] { return with(1, mexhost::makeChar("ab")); },
         messages::kNearestMedoidsNotRealDouble},
        {"medoids int32", 1,
         [&] {
             // Both numbers would be valid medoids as doubles, so it is the class alone that is
             // refused.
             return with(1, makeNumeric(mxINT32_CLASS, 1, 2, {1, 3}));
         },
         messages::kNearestMedoidsNotRealDouble},
        {"codes single", 1,
         [&] {
             return with(2, makeNumeric(mxSINGLE_CLASS, 1, 2, {-9, -9}));
         },
         messages::kMixCodesNotRealDouble},
        {"types logical", 1,
         [&] {
             return with(4, makeNumeric(mxLOGICAL_CLASS, 1, 2, {1, 1}));
         },
         messages::kMixCodesNotRealDouble},
        {"metric text", 1, [&] { return with(5, mexhost::makeChar("e")); },
         messages::kNearestMetricNotNumber},
        {"metric sparse", 1, [&] { return with(5, makeSparse(1, 1, 1)); }, messages::kNearestMetricSparse},
        {"no medoid", 1,
         [&] {
             return with(1, makeArray(mxDOUBLE_CLASS, {1, 0}));
         },
         messages::kNearestNoMedoid},
        {"medoid 0", 1,
         [&] {
             return with(1, makeRow({1, 0}));
         },
         messages::kNearestBadMedoid},
        {"medoid n + 1", 1, [&] { return with(1, makeRow({5})); }, messages::kNearestBadMedoid},
        {"medoid 1.5", 1, [&] { return with(1, makeRow({1.5})); }, messages::kNearestBadMedoid},
        {"medoid NaN", 1, [&] { return with(1, makeRow({nan})); }, messages::kNearestBadMedoid},
        {"medoid 2^32 + 1 (would wrap to 1)", 1, [&] { return with(1, makeRow({4294967297.0})); },
         messages::kNearestBadMedoid},
        {"no objects", 1,
         [&] {
             // With no objects every medoid is out of range, so this input is answered with the
             // bad-medoid message, not one of its own.
             std::vector<Array> in = with(0, makeArray(mxDOUBLE_CLASS, {0, 2}));
             return in;
         },
         messages::kNearestBadMedoid},
        {"one missing code for two variables", 1, [&] { return with(2, makeRow({-9})); },
         messages::kMixMissingCodes},
        {"one flag", 1, [&] { return with(3, makeRow({1})); }, messages::kMixMissingFlags},
        {"no type", 1,
         [&] {
             return with(4, makeArray(mxDOUBLE_CLASS, {0, 0}));
         },
         messages::kMixVariableTypes},
    };
    for (const Case& c : cases) {
        // Names the case in any failure reported from inside expectRefused, since all the cases
        // share the same lines.
        SCOPED_TRACE(c.what);
        // Taken before the inputs exist, so that the comparison after the block covers them as
        // well as whatever the call created.
        const std::size_t before = mexhost::liveArrayCount();
        {
            // The inner block ends the life of the inputs before the arrays are counted again;
            // without it they would still be alive and the counts would differ.
            std::vector<Array> in = c.inputs();
            expectRefused(callWith("nearestmedoid", c.nlhs, in), c.message);
        }
        // A refusal must release everything the call had allocated up to that point, so the number
        // of live arrays returns to where it began.
        EXPECT_EQ(mexhost::liveArrayCount(), before);
    }
}

} // namespace
