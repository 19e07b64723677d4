// SPDX-License-Identifier: BSD-3-Clause
#include "support/module_fixture.hpp"

#include <map>
#include <memory>

namespace testsupport {

// Loads modules by name and gives tests checked access to what their calls return. A module is
// loaded on first use and kept in a static map, so later calls reuse it and the returned reference
// stays valid. Calls go through that map, and the readers turn a missing output into a recorded
// test failure plus a harmless fallback value. The output-count check combines these pieces with a
// count of live arrays.
const mexhost::Module& module(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<mexhost::Module>> loaded;
    auto it = loaded.find(name);
    if (it == loaded.end())
        it = loaded
                 .emplace(name, std::make_unique<mexhost::Module>(std::string(MEXLIB_MODULE_DIR) + "/" +
                                                                  name + MEXLIB_MODULE_SUFFIX))
                 .first;
    return *it->second;
}

// The raw pointers are only borrowed, in input order; the caller's arrays must stay alive during
// the call.
CallResult callWith(const std::string& name, int nlhs, const std::vector<Array>& inputs)
{
    std::vector<const mxArray*> raw;
    for (const Array& a : inputs)
        raw.push_back(a.get());
    return module(name).call(nlhs, raw);
}

std::vector<double> values(const CallResult& r, std::size_t i)
{
    // Slots count from 0 here and from 1 in the message. An empty slot is caught too, before its
    // pointer is used.
    if (i >= r.outputs.size() || !r.outputs[i]) {
        ADD_FAILURE() << "no output " << i + 1;
        return {};
    }
    return mexhost::toDoubles(r.outputs[i].get());
}

std::pair<std::size_t, std::size_t> shape(const CallResult& r, std::size_t i)
{
    if (i >= r.outputs.size() || !r.outputs[i]) {
        ADD_FAILURE() << "no output " << i + 1;
        // A real 0 x 0 output gives the same pair, so only the recorded failure tells them apart.
        return {0, 0};
    }
    return {mxGetM(r.outputs[i].get()), mxGetN(r.outputs[i].get())};
}

mxClassID classOf(const CallResult& r, std::size_t i)
{
    if (i >= r.outputs.size() || !r.outputs[i]) {
        ADD_FAILURE() << "no output " << i + 1;
        return mxUNKNOWN_CLASS;
    }
    return mxGetClassID(r.outputs[i].get());
}

// An exception that escaped the module does not count as a refusal, and a refused call must hand
// back no outputs.
void expectRefused(const CallResult& r, const std::string& message)
{
    EXPECT_FALSE(r.uncaught) << r.message;
    EXPECT_TRUE(r.refused) << "the call was not refused";
    EXPECT_EQ(r.message, message);
    EXPECT_TRUE(r.outputs.empty());
}

void expectSucceeded(const CallResult& r, int nlhs)
{
    ASSERT_FALSE(r.uncaught) << r.message;
    ASSERT_FALSE(r.refused) << r.message;
    EXPECT_EQ(r.strayArrays, 0u);
    // A call asking for 0 outputs still yields one, so nlhs 0 and 1 both expect one slot and 3
    // expects three.
    ASSERT_EQ(r.outputs.size(), static_cast<std::size_t>(nlhs < 1 ? 1 : nlhs));
    for (std::size_t i = 0; i < r.outputs.size(); ++i)
        EXPECT_TRUE(r.outputs[i]) << "slot " << i + 1 << " left empty";
}

void checkEveryOutputCount(const std::string& name, int maxOutputs,
                           const std::function<std::vector<Array>()>& makeInputs)
{
    // Taken before any input exists, so that the final comparison covers inputs as well as
    // outputs.
    const std::size_t before = mexhost::liveArrayCount();
    CallResult full = callWith(name, maxOutputs, makeInputs());
    expectSucceeded(full, maxOutputs);
    for (int nlhs = 0; nlhs <= maxOutputs; ++nlhs) {
        std::vector<Array> inputs = makeInputs();
        CallResult r = callWith(name, nlhs, inputs);
        expectSucceeded(r, nlhs);
        // Bounded by both calls, because a fatal assertion in expectSucceeded does not stop this
        // function.
        for (std::size_t i = 0; i < r.outputs.size() && i < full.outputs.size(); ++i) {
            if (!r.outputs[i] || !full.outputs[i])
                continue;
            EXPECT_EQ(mxGetClassID(r.outputs[i].get()), mxGetClassID(full.outputs[i].get()));
            EXPECT_EQ(shape(r, i), shape(full, i)) << "output " << i + 1 << " with nlhs " << nlhs;
            std::vector<double> a = values(r, i), b = values(full, i);
            ASSERT_EQ(a.size(), b.size());
            // A value unequal to itself is NaN, so two NaNs agree here; 0 and -0 agree as well.
            for (std::size_t e = 0; e < a.size(); ++e)
                EXPECT_TRUE(a[e] == b[e] || (a[e] != a[e] && b[e] != b[e]))
                    << "output " << i + 1 << " element " << e << " with nlhs " << nlhs;
        }
    }
    // The reference outputs outlive the loop and must be released by hand, or they would be
    // counted as left alive.
    full.outputs.clear();
    EXPECT_EQ(mexhost::liveArrayCount(), before) << "arrays left alive after the calls";
}

} // namespace testsupport
