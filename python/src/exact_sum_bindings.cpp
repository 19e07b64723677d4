// SPDX-License-Identifier: BSD-3-Clause
// The exact sum's state for callers that add terms in several processes:
// per-group states of some values, and the merge of any set of states
// rounded once. Parts of one sum taken on other workers and merged give the
// bits of the sum over all terms, whatever the grouping.
#include "arguments.hpp"

#include "common/exact_sum.hpp"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace binding {

namespace {

using exactsum::ExactSum;
using exactsum::kExactSumStateSize;

// values (m) and groups (m, 1..k; 0 counts nowhere) -> k x state states.
py::array_t<std::int64_t>
exactSumStates(const py::array_t<double, py::array::c_style | py::array::forcecast>& values,
               const py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>& groups,
               std::int32_t k)
{
    if (values.ndim() != 1 || groups.ndim() != 1 || values.shape(0) != groups.shape(0))
        throw std::invalid_argument("values and groups must be 1-D arrays of one length");
    if (k < 0)
        throw std::invalid_argument("the group count must be at least 0");
    const double* v = values.data();
    const std::int32_t* g = groups.data();
    const py::ssize_t m = values.shape(0);
    for (py::ssize_t j = 0; j < m; ++j)
        if (g[j] < 0 || g[j] > k)
            throw std::invalid_argument("a group number lies outside 0..k");
    py::array_t<std::int64_t> out(
        {static_cast<py::ssize_t>(k), static_cast<py::ssize_t>(kExactSumStateSize)});
    std::int64_t* states = out.mutable_data();
    {
        py::gil_scoped_release release;
        std::vector<ExactSum> sums(static_cast<std::size_t>(k) + 1);
        for (py::ssize_t j = 0; j < m; ++j)
            sums[static_cast<std::size_t>(g[j])].add(v[j]);
        for (std::int32_t c = 0; c < k; ++c) {
            const std::int64_t* s = sums[static_cast<std::size_t>(c) + 1].state();
            for (int i = 0; i < kExactSumStateSize; ++i)
                states[static_cast<std::int64_t>(c) * kExactSumStateSize + i] = s[i];
        }
    }
    return out;
}

// Every row of states (r x state) merged, the total rounded once.
double exactSumRounded(const py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>& states)
{
    if (states.ndim() != 2 || states.shape(1) != kExactSumStateSize)
        throw std::invalid_argument("states must be an r x 72 array of exact sum states");
    ExactSum total;
    for (py::ssize_t r = 0; r < states.shape(0); ++r)
        total.merge(states.data() + r * kExactSumStateSize);
    return total.rounded();
}

} // namespace

void bindExactSums(py::module_& m)
{
    m.def("_exact_sum_states", &exactSumStates, py::arg("values"), py::arg("groups"), py::arg("k"),
          "_exact_sum_states(values, groups, k) -> int64 (k, 72): the exact sum state of the values of each "
          "group "
          "1..k (group 0 counts nowhere).");
    m.def("_exact_sum_rounded", &exactSumRounded, py::arg("states"),
          "_exact_sum_rounded(states) -> float: the states' sums merged exactly and rounded once to nearest, "
          "ties to "
          "even.");
}

} // namespace binding
