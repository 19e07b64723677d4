// SPDX-License-Identifier: BSD-3-Clause
// The order and banner of the agglomerative branch, merge by merge, as a
// chain of blocks; shared by the step-by-step search and the spanning-tree
// path of single linkage. Internal to hier/.
#pragma once

#include <cstdint>
#include <vector>

namespace hier {

// The order and banner of the agglomerative branch as a chain of blocks:
// each cluster's objects stand in one block that begins with its
// representative, the blocks in increasing order of representative. A
// merge of a < b moves b's block right behind a's, the blocks in between
// shifting behind it, and gives b's first position the merge height; every
// object keeps the height its position got when its block moved. Kept as
// links, a merge costs O(1); write() lays the chain out.
class BlockChain {
public:
    explicit BlockChain(std::int64_t n) : next_(n + 1, 0), tail_(n + 1, 0), height_(n + 1, 0.0)
    {
        for (std::int64_t j = 1; j <= n; ++j)
            tail_[j] = static_cast<std::int32_t>(j);
    }

    void placeBehind(std::int64_t a, std::int64_t b, double h)
    {
        next_[tail_[a]] = static_cast<std::int32_t>(b);
        tail_[a] = tail_[b];
        height_[b] = h;
    }

    // Object 1 stays first and its banner element is not written.
    void write(std::int32_t* order, double* banner) const
    {
        std::int32_t object = 1;
        order[0] = 1;
        const std::int64_t n = static_cast<std::int64_t>(next_.size()) - 1;
        for (std::int64_t p = 2; p <= n; ++p) {
            object = next_[object];
            order[p - 1] = object;
            banner[p - 1] = height_[object];
        }
    }

private:
    std::vector<std::int32_t> next_; // the object behind each one in its block
    std::vector<std::int32_t> tail_; // last object of each representative's block
    std::vector<double> height_;     // banner height of each object's position
};

} // namespace hier
