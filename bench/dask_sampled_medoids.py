# SPDX-License-Identifier: BSD-3-Clause
"""Sampled medoids of ROWS x COLUMNS normal numbers on a LocalCluster of
WORKERS worker processes (one thread each, loopback only) against the
single-machine call on the same numbers in memory: time, peak resident
memory of each worker process, and the bytes the client receives (the
pickled results of every compute the run makes).

    PYTHONPATH=python /usr/bin/python3 bench/dask_sampled_medoids.py [ROWS COLUMNS WORKERS K PERSISTED]

Defaults 10^7 x 10, 4 workers, K = 10; PERSISTED 1 keeps the data in the
workers' memory first (otherwise each pass makes them again). The data are made chunk by chunk on
the workers from a seed, so that the client never holds them; the
single-machine call gets the same numbers computed into one array.
"""

import pickle
import resource
import sys
import time

import dask
import dask.array as da
import dask.base
import numpy as np
from distributed import Client, LocalCluster, wait

import mexcluster.dask as mdask


def peak_rss_bytes():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024


def counting_compute(received):
    plain = dask.base.compute

    def compute(*args, **kwargs):
        out = plain(*args, **kwargs)
        received.append(len(pickle.dumps(out, protocol=5)))
        return out

    return plain, compute


def main(rows=10**7, columns=10, workers=4, k=10, persisted=0):
    chunk = 10**6
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None,
                           host="127.0.0.1", memory_limit=0)
    client = Client(cluster)
    x = the_data(rows, columns, chunk)
    if persisted:
        x = x.persist()
        wait(x)
    received = []
    plain, counting = counting_compute(received)
    dask.base.compute = dask.compute = counting
    try:
        start = time.perf_counter()
        r = mdask.sampled_medoid_clustering(x, k)
        fit = time.perf_counter() - start
        start = time.perf_counter()
        sizes = da.bincount(r.clustering, minlength=k).compute()
        label = time.perf_counter() - start
    finally:
        dask.base.compute = dask.compute = plain
    peaks = client.run(peak_rss_bytes)
    print(f"rows {rows} x {columns}, {workers} workers, K {k}, chunks of {chunk} rows")
    print(f"distributed: fit {fit:.2f} s (objective {r.objective!r}, medoids {r.medoids.tolist()}), labelling every row {label:.2f} s")
    print(f"bytes moved to the client: {sum(received)} in {len(received)} computes")
    print("peak resident memory per worker (MB): " + ", ".join(f"{v / 2**20:.0f}" for v in peaks.values()))
    client.close()
    cluster.close()
    single_machine(the_data(rows, columns, chunk), k, r)


def the_data(rows, columns, chunk):
    return da.random.RandomState(1).standard_normal(size=(rows, columns), chunks=(chunk, columns))


def single_machine(x, k, r):
    try:
        from mexcluster import sampled_medoid_clustering
    except ImportError:
        print("single machine: mexcluster.sampled_medoid_clustering is not in this build")
        return
    with dask.config.set(scheduler="threads"):
        data = x.compute()
    before = peak_rss_bytes()
    start = time.perf_counter()
    s = sampled_medoid_clustering(data, k)
    took = time.perf_counter() - start
    same = s.objective == r.objective and np.array_equal(s.medoids, r.medoids)
    print(f"single machine: {took:.2f} s, peak resident memory {max(before, peak_rss_bytes()) / 2**20:.0f} MB "
          f"(data {data.nbytes / 2**20:.0f} MB); same medoids and objective: {same}")


if __name__ == "__main__":
    main(*[int(a) for a in sys.argv[1:]])
