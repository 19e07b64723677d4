// SPDX-License-Identifier: BSD-3-Clause
// Calling built modules from tests through the embedded host.
#pragma once

#include "mexhost.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using mexhost::Array;
using mexhost::CallResult;
// The array makers every gateway test uses.
using mexhost::makeArray;
using mexhost::makeChar;
using mexhost::makeColumn;
using mexhost::makeDouble;
using mexhost::makeNumeric;
using mexhost::makeRow;
using mexhost::makeScalar;
using mexhost::makeSparse;

// The built module NAME.mexa64, loaded once per test run.
const mexhost::Module& module(const std::string& name);

CallResult callWith(const std::string& name, int nlhs, const std::vector<Array>& inputs);

// callModule("medoidpart", 9, makeScalar(4), makeScalar(2), makeColumn({...}))
template <class... Inputs>
CallResult callModule(const std::string& name, int nlhs, Inputs&&... inputs)
{
    std::vector<Array> owned;
    (owned.push_back(std::forward<Inputs>(inputs)), ...);
    return callWith(name, nlhs, owned);
}

// Output i (0-based) of a successful call as doubles, column-major.
std::vector<double> values(const CallResult& r, std::size_t i);
// Rows and columns of output i.
std::pair<std::size_t, std::size_t> shape(const CallResult& r, std::size_t i);
mxClassID classOf(const CallResult& r, std::size_t i);

// Asserts that the call was refused with exactly this message.
void expectRefused(const CallResult& r, const std::string& message);
// Asserts that the call succeeded, released every array it did not return
// and filled every slot the host gave.
void expectSucceeded(const CallResult& r, int nlhs);

// Calls the module with nlhs = 0..maxOutputs on fresh inputs from makeInputs
// and checks that each call fills exactly max(nlhs, 1) slots, leaves no array
// behind, and that the outputs it returns match those of the full call.
void checkEveryOutputCount(const std::string& name, int maxOutputs,
                           const std::function<std::vector<Array>()>& makeInputs);

} // namespace testsupport
