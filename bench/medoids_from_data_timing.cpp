// SPDX-License-Identifier: BSD-3-Clause
// Partitioning around medoids from the data against the packed path (mixdiss's
// vector, then partitionAroundMedoids) on n normal objects of p variables in
// a few clusters: wall time of each, the number of SWAP-free evaluations
// aside, whether every output agrees bit for bit, and the peak resident
// memory of the process after each path (the data path runs first, so its
// peak is that of the data plus its own scratch), and the from-data path's
// CPU time with the cores it had on average.
//
//   ./medoids_from_data_timing [n, default 20000] [k, default 10] [threads, default
//                              MEXCLUSTER_THREADS as a module reads it] [packed: 1 or 0]
//                              [p, default 10]
#include "common/thread_setting.hpp"
#include "dissim/compute_dissimilarities.hpp"
#include "medoid/medoids_from_data.hpp"
#include "medoid/partition_around_medoids.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Result {
    std::vector<double> meanToMedoid, averageSilhouette, objective, clusterInfo, silhouetteInfo;
    std::vector<std::int32_t> medoids, clustering, isolation;

    Result(std::int64_t n, std::int64_t k)
        : meanToMedoid(k), averageSilhouette(1), objective(2), clusterInfo(5 * k), silhouetteInfo(4 * n),
          medoids(k), clustering(n), isolation(k)
    {
    }

    medoid::Outputs outputs(double* copy)
    {
        return {copy,
                meanToMedoid.data(),
                averageSilhouette.data(),
                medoids.data(),
                objective.data(),
                clustering.data(),
                clusterInfo.data(),
                silhouetteInfo.data(),
                isolation.data()};
    }

    bool operator==(const Result& o) const
    {
        auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
        };
        return same(meanToMedoid, o.meanToMedoid) && same(averageSilhouette, o.averageSilhouette) &&
               same(objective, o.objective) && same(clusterInfo, o.clusterInfo) &&
               same(silhouetteInfo, o.silhouetteInfo) && medoids == o.medoids && clustering == o.clustering &&
               isolation == o.isolation;
    }
};

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// CPU time of every thread of the process so far (user and system).
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::int32_t n = argc > 1 ? std::atoi(argv[1]) : 20000;
    const std::int32_t k = argc > 2 ? std::atoi(argv[2]) : 10;
    const int threads =
        argc > 3 ? std::max(1, std::atoi(argv[3])) : parallel::threadSettingFromEnvironment().threads;
    const bool packedToo = argc > 4 ? std::atoi(argv[4]) != 0 : true;
    const std::int32_t p = argc > 5 ? std::atoi(argv[5]) : 10;
    std::mt19937_64 rng(1);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> x(static_cast<std::size_t>(n) * p), code(p, -99.0), flag(p, 1.0), type(p, 4.0);
    for (std::int32_t i = 0; i < n; ++i) {
        const double centre = static_cast<double>(i % k) * 3.0;
        for (std::int32_t v = 0; v < p; ++v)
            x[static_cast<std::size_t>(v) * n + i] = centre * ((v % 2) ? 1.0 : -1.0) + normal(rng);
    }
    const double before = peakMegabytes();
    std::printf("n %d, p %d, k %d, threads %d; peak before %.1f MB (data %.1f MB)\n", n, p, k, threads,
                before, 8.0 * x.size() / 1048576.0);

    medoid::DataObjects objects;
    objects.n = n;
    objects.data = x.data();
    objects.variables = dissim::Variables{p, code.data(), flag.data(), type.data(), 1};
    Result fromData(n, k);
    auto start = std::chrono::steady_clock::now();
    const double cpuBefore = cpuSeconds();
    const medoid::PairScan scan = medoid::scanPairs(objects, threads);
    medoid::partitionAroundMedoidsFromData(fromData.outputs(nullptr), objects, k, scan, threads);
    const double dataSeconds = seconds(start);
    const double dataCpu = cpuSeconds() - cpuBefore;
    std::printf("from data: %.2f s, objective %.17g -> %.17g, peak %.1f MB (%.1f MB above the start)\n",
                dataSeconds, fromData.objective[0], fromData.objective[1], peakMegabytes(),
                peakMegabytes() - before);
    // CPU time over wall time: the cores the run had on average. Below the
    // thread count with the CPU time of one thread unchanged, the threads
    // waited for cores (a loaded machine), not for memory.
    std::printf("from data: cpu %.2f s, %.2f cores on average\n", dataCpu, dataCpu / dataSeconds);
    if (!packedToo)
        return 0;

    Result packedResult(n, k);
    start = std::chrono::steady_clock::now();
    std::vector<double> d(1 + dissim::dissimilarityCount(n), 0.0);
    dissim::computeDissimilarities(d.data() + 1, n, p, x.data(), code.data(), flag.data(), type.data(), 1,
                                   threads);
    std::vector<double> copy(d.size(), 0.0);
    medoid::partitionAroundMedoids(packedResult.outputs(copy.data()), n, k, d.data(), threads);
    const double packedSeconds = seconds(start);
    std::printf("packed (mixdiss + medoidpart): %.2f s, peak %.1f MB; same bits: %s\n", packedSeconds,
                peakMegabytes(), fromData == packedResult ? "yes" : "NO");
    return fromData == packedResult ? 0 : 1;
}
