// SPDX-License-Identifier: BSD-3-Clause
// mexcluster._core: one function a module, named as the module, taking the
// module's inputs in its order (and the keyword threads) and returning its
// outputs in its order as numpy arrays. The checks are the gateways', in
// their order and with their texts; the routines are called directly, with
// the GIL released while they run.
#include "arguments.hpp"

PYBIND11_MODULE(_core, m)
{
    m.doc() = "The library's modules, called directly: mexcluster._core.NAME(inputs..., threads=0).";
    binding::registerTranslators();
    binding::bindMedoidModules(m);
    binding::bindNearestModules(m);
    binding::bindHierarchyModules(m);
    binding::bindFuzzyModules(m);
    binding::bindMonotheticModules(m);
    binding::bindDissimilarityModules(m);
    binding::bindRobustModules(m);
    binding::bindGeometryModules(m);
    binding::bindPairOrders(m);
    binding::bindExactSums(m);
    m.def("_input_copies", &binding::inputCopies,
          "The number of double inputs the bindings copied so far in this process (for tests).");
}
