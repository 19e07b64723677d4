// SPDX-License-Identifier: BSD-3-Clause
// mixdiss: pairwise dissimilarities of mixed data with missing values.
//   d = mixdiss(n, p, x, missingCode, missingFlag, variableType, metric)
// d is a 1 x n(n - 1)/2 row in packed pair order without the leading slot.
#include "mex.h"

#include "common/gateway.hpp"
#include "dissim/compute_dissimilarities.hpp"

#include <cstdint>

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 7)
        gateway::refuse("Seven input arguments required.");
    if (nlhs > 1)
        gateway::refuse("Too many output arguments.");

    const mxArray* nIn = prhs[0];
    const mxArray* pIn = prhs[1];
    const mxArray* data = prhs[2];
    const mxArray* missingCode = prhs[3];
    const mxArray* missingFlag = prhs[4];
    const mxArray* variableType = prhs[5];
    const mxArray* metricIn = prhs[6];

    if (!gateway::isNumberLike(nIn) || !gateway::isNumberLike(pIn) || !gateway::isNumberLike(metricIn))
        gateway::refuse("Object count, variable count and metric must be numbers.");
    if (!gateway::isRealDouble(data))
        gateway::refuse("Data must be a real double matrix.");
    if (!gateway::isRealDouble(missingCode) || !gateway::isRealDouble(missingFlag) ||
        !gateway::isRealDouble(variableType))
        gateway::refuse("Missing codes, missing flags and variable types must be real doubles.");

    const std::int32_t n = gateway::readInt(nIn);
    const std::int32_t p = gateway::readInt(pIn);
    const std::int32_t metric = gateway::readInt(metricIn);
    const std::int64_t m = static_cast<std::int64_t>(mxGetM(data));

    // The routine reads n rows, p columns and p values of each vector, and
    // the output holds m(m - 1)/2 pairs: sizes that disagree are refused.
    if (p < 0)
        gateway::refuse("Variable count must not be negative.");
    if (n != m)
        gateway::refuse("Object count must equal the number of rows of the data.");
    if (static_cast<std::int64_t>(mxGetN(data)) < p)
        gateway::refuse("Data must have at least as many columns as variables.");
    if (gateway::elementCount(missingCode) < p)
        gateway::refuse("Missing codes must hold one value per variable.");
    if (gateway::elementCount(missingFlag) < p)
        gateway::refuse("Missing flags must hold one value per variable.");
    if (gateway::elementCount(variableType) < p)
        gateway::refuse("Variable types must hold one value per variable.");

    const std::int64_t pairs = dissim::dissimilarityCount(m);
    if (!gateway::fitsDimension(pairs))
        gateway::refuse("Too many objects: the dissimilarities do not fit in one array.");

    gateway::OutputSlots outputs(1);
    double* out = outputs.createDouble(0, 1, pairs);
    gateway::runRoutine(outputs, nlhs, plhs, "Out of memory.", [&] {
        dissim::computeDissimilarities(out, n, p, mxGetPr(data), mxGetPr(missingCode), mxGetPr(missingFlag),
                                       mxGetPr(variableType), metric);
    });
}
