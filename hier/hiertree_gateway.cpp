// SPDX-License-Identifier: BSD-3-Clause
// hiertree: [order, banner, coefficient, merge, work] =
//     hiertree(n, dissimilarities, linkageMethod, hierarchyMode)
#include "mex.h"

#include "common/gateway.hpp"
#include "common/packed_dissimilarities.hpp"
#include "hier/build_hierarchy.hpp"

#include <cstdint>

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 4)
        gateway::refuse("four input arguments required.");
    if (nlhs > 5)
        gateway::refuse("Too many output arguments.");

    const mxArray* dissimilarities = prhs[1];
    const std::int64_t rows = static_cast<std::int64_t>(mxGetM(dissimilarities));
    if (gateway::isRowOfOtherThanOne(dissimilarities))
        gateway::refuse("Dissimilarities must be a columnvector.");
    if (!gateway::isNumberLike(prhs[0]) || !gateway::isNumberLike(prhs[2]) || !gateway::isNumberLike(prhs[3]))
        gateway::refuse("Object count, linkage method and mode must be numbers.");
    const std::int32_t n = gateway::readInt(prhs[0]);
    const std::int32_t linkageMethod = gateway::readInt(prhs[2]);
    const std::int32_t hierarchyMode = gateway::readInt(prhs[3]);

    if (!gateway::isRealDouble(dissimilarities))
        gateway::refuse("Dissimilarities must be real double values.");
    if (n < 2)
        gateway::refuse("At least two objects required.");
    // Output 5 has one element per row and receives the first slots, so the
    // rows themselves must hold them.
    const std::int64_t slots = packedSlotCount(n);
    if (rows < slots || gateway::elementCount(dissimilarities) < slots)
        gateway::refuse("Dissimilarities must be a column of at least 1 + n(n-1)/2 values.");
    if (!gateway::fitsDimension(2 * static_cast<std::int64_t>(n) - 2))
        gateway::refuse("Too many objects for this host.");

    gateway::OutputSlots outputs(5);
    std::int32_t* order = outputs.createInt32Row(0, n);
    double* banner = outputs.createDouble(1, 1, n);
    double* coefficient = outputs.createDouble(2, 1, 1);
    std::int32_t* merge = outputs.createInt32Row(3, 2 * static_cast<std::int64_t>(n) - 2);
    double* work = outputs.createDouble(4, 1, rows);
    const double* input = mxGetPr(dissimilarities);
    gateway::runRoutine(outputs, nlhs, plhs, "Out of memory in hiertree.", [&] {
        hier::buildHierarchy({order, banner, coefficient, merge, work}, n, input, linkageMethod,
                             hierarchyMode);
    });
}
