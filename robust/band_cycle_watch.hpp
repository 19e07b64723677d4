// SPDX-License-Identifier: BSD-3-Clause
// Detection of a band search that goes round in a cycle.
#pragma once

#include <cstdint>
#include <vector>

namespace robust {

// Values within the tolerance of the median (but not equal to it) can break
// the order of the medcouple's kernel matrix, and its band search can then
// go round in a cycle. The search is a function of the band alone, so a
// repeated band means a cycle. Brent's method finds it; it starts at the
// first pass that fails to narrow the band, so ordered samples never pay
// for it.
class BandCycleWatch {
public:
    // Call after each pass with the band and its width before the pass;
    // true when the band has been seen before.
    bool repeated(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right,
                  std::int64_t entriesBefore, std::int64_t entriesThroughEnd, std::int64_t previousWidth)
    {
        if (!watching_) {
            if (entriesThroughEnd - entriesBefore < previousWidth)
                return false;
            watching_ = true;
            save(left, right, entriesBefore, entriesThroughEnd);
            return false;
        }
        ++steps_;
        if (entriesBefore == savedBefore_ && entriesThroughEnd == savedThroughEnd_ && left == savedLeft_ &&
            right == savedRight_)
            return true;
        if (steps_ == power_) {
            save(left, right, entriesBefore, entriesThroughEnd);
            power_ *= 2;
            steps_ = 0;
        }
        return false;
    }

private:
    void save(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right,
              std::int64_t entriesBefore, std::int64_t entriesThroughEnd)
    {
        savedLeft_ = left;
        savedRight_ = right;
        savedBefore_ = entriesBefore;
        savedThroughEnd_ = entriesThroughEnd;
    }

    bool watching_ = false;
    std::int64_t power_ = 1, steps_ = 0;
    std::vector<std::int64_t> savedLeft_, savedRight_;
    std::int64_t savedBefore_ = 0, savedThroughEnd_ = 0;
};

} // namespace robust
