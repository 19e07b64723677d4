// SPDX-License-Identifier: BSD-3-Clause
// mdsprep (the triple scan of the additive constant) and ellipsehull (the
// distances of every pass) on one thread against several: time per call
// (minimum of the repeats) and whether the bits agree.
//
//   ./plotgeom_threads [threads, default MEXCLUSTER_THREADS as a module reads it] [repeats, default 3]
//                      [mdsprep n, default 1500] [ellipsehull n, default 1000000]
// mdsprep gets a symmetric matrix of distances between random points with
// the constant switched on; ellipsehull gets normal points in 4 dimensions
// (p = 5), which take a few hundred passes.
#include "common/thread_setting.hpp"
#include "plotgeom/prepare_classical_scaling.hpp"
#include "plotgeom/spanning_ellipsoid.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

template <class F>
double best(int repeats, F&& f)
{
    double b = 1e300;
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        f();
        b = std::min(b, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return b;
}

bool same(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int threads =
        argc > 1 ? std::max(1, std::atoi(argv[1])) : parallel::threadSettingFromEnvironment().threads;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::int64_t mdsN = argc > 3 ? std::atoll(argv[3]) : 1500;
    const std::int64_t ellN = argc > 4 ? std::atoll(argv[4]) : 1000000;
    std::mt19937_64 rng(3);
    std::normal_distribution<double> normal(0.0, 1.0);

    {
        std::vector<double> points(static_cast<std::size_t>(mdsN) * 3);
        for (double& v : points)
            v = normal(rng);
        std::vector<double> d(static_cast<std::size_t>(mdsN * mdsN));
        for (std::int64_t i = 0; i < mdsN; ++i)
            for (std::int64_t j = 0; j < mdsN; ++j) {
                double s = 0.0;
                for (int c = 0; c < 3; ++c) {
                    const double diff = points[i * 3 + c] - points[j * 3 + c];
                    s += std::fabs(diff);
                }
                d[i + j * mdsN] = s;
            }
        std::vector<double> one(d.size()), many(d.size());
        const double t1 = best(
            repeats, [&] { plotgeom::prepareClassicalScalingInBlocks(one.data(), d.data(), mdsN, 1, 1); });
        const double tn = best(repeats, [&] {
            plotgeom::prepareClassicalScalingInBlocks(many.data(), d.data(), mdsN, 1, threads);
        });
        std::printf(
            "mdsprep n %lld, constant on: 1 thread %.4f s, %d threads %.4f s, speed-up %.2f, bits %s\n",
            static_cast<long long>(mdsN), t1, threads, tn, t1 / tn, same(one, many) ? "equal" : "DIFFER");
    }
    {
        const std::int64_t p = 5;
        std::vector<double> x(static_cast<std::size_t>(ellN * p));
        for (double& v : x)
            v = normal(rng);
        std::vector<double> d1(ellN), w1(ellN), dn(ellN), wn(ellN);
        double s1 = -1, sn = -1;
        const double t1 = best(repeats, [&] {
            plotgeom::spanningEllipsoidInBlocks(d1.data(), w1.data(), &s1, x.data(), ellN, p, 1);
        });
        const double tn = best(repeats, [&] {
            plotgeom::spanningEllipsoidInBlocks(dn.data(), wn.data(), &sn, x.data(), ellN, p, threads);
        });
        std::printf("ellipsehull n %lld p %lld (status %g): 1 thread %.4f s, %d threads %.4f s, speed-up "
                    "%.2f, bits %s\n",
                    static_cast<long long>(ellN), static_cast<long long>(p), s1, t1, threads, tn, t1 / tn,
                    same(d1, dn) && same(w1, wn) && s1 == sn ? "equal" : "DIFFER");
    }
    return 0;
}
