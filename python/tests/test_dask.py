# SPDX-License-Identifier: BSD-3-Clause
"""mexcluster.dask on a LocalCluster of separate worker processes (loopback
only): the bits of the single-machine call (the Octave layer's) for several
chunkings and worker counts, a worker process killed during a run, and the
refusals naming the global row."""

import contextlib
import dataclasses
import os
import signal

import dask
import dask.array as da
import numpy as np
import pytest
from distributed import Client, LocalCluster

import mexcluster
from mexcluster import Refusal
from mexcluster import dask as mdask
from mexcluster.medoids import SampledMedoidClustering
from octave_bridge import run_octave

FIELDS = ("c", "m", "ob", "dd", "t", "so", "s")


@contextlib.contextmanager
def _cluster(workers):
    # Starting the workers sets OPENBLAS_NUM_THREADS, OMP_NUM_THREADS and
    # others in this process's environment too (for the processes it
    # spawns); they are put back, so that later tests (and the Octave they
    # start) run as they would without this file.
    environment = dict(os.environ)
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None, host="127.0.0.1")
    client = Client(cluster)
    try:
        yield client
    finally:
        client.close()
        cluster.close()
        os.environ.clear()
        os.environ.update(environment)


@pytest.fixture(scope="module", params=[2, 3])
def client(request):
    with _cluster(request.param) as c:
        yield c


def _tied(n=420, p=3, seed=1):
    rng = np.random.default_rng(seed)
    return np.round(rng.normal(size=(n, p)) * 2) / 2


def _mixed(n=300):
    rng = np.random.default_rng(7)
    X = np.column_stack([np.round(rng.normal(size=n), 1), rng.integers(0, 4, n), rng.integers(0, 2, n), rng.integers(0, 2, n)]).astype(float)
    X[rng.random((n, 4)) < 0.06] = np.nan
    X[np.isnan(X).all(axis=1), 0] = 1.5
    return X


# Each case: data, k, options of the Python call, the same options for the Octave layer.
CASES = {
    "tied euclidean": (_tied(), 4, dict(samples=3, sample_size=40, seed=5), "'Samples', 3, 'SampleSize', 40, 'Seed', 5"),
    "manhattan": (_tied(seed=2), 3, dict(samples=4, distance="manhattan", seed=11), "'Samples', 4, 'Distance', 'cityblock', 'Seed', 11"),
    "huge values": (_tied(seed=3) * 2.0**600, 3, dict(samples=2, sample_size=30), "'Samples', 2, 'SampleSize', 30"),
    "gower with missing": (_mixed(), 3, dict(samples=3, sample_size=50, types=["numeric", "nominal", "symmetric", "asymmetric"]),
                           "'Samples', 3, 'SampleSize', 50, 'Types', {'numeric', 'nominal', 'symmetric', 'asymmetric'}"),
}
_SINGLE = {}


def single_machine(name):
    """The Octave layer's sampled medoids of a case (computed once)."""
    if name not in _SINGLE:
        X, k, _, options = CASES[name]
        code = (f"r = mexcluster.sampled_medoid_clustering(X, {k}, {options}); c = r.clustering; m = r.medoids; "
                "ob = r.objective; dd = r.dissimilarity_to_medoid; so = r.sample_objectives; s = r.samples; "
                "t = [r.cluster_table.size r.cluster_table.max_dissimilarity r.cluster_table.mean_dissimilarity];")
        _SINGLE[name] = run_octave(code, inputs={"X": X}, outputs=list(FIELDS))
    return _SINGLE[name]


def distributed_fields(r):
    table = np.column_stack([getattr(r.cluster_table, f) for f in ("size", "max_dissimilarity", "mean_dissimilarity")])
    clustering, distance = dask.compute(r.clustering, r.dissimilarity_to_medoid)
    return {"c": clustering + 1, "m": r.medoids + 1, "ob": r.objective, "dd": distance, "t": table,
            "so": r.sample_objectives, "s": r.samples + 1}


def assert_same_bits(got, want):
    for f in FIELDS:
        a, b = np.asarray(got[f], dtype=float), np.asarray(want[f], dtype=float)
        assert a.size == b.size and np.array_equal(a.ravel(), b.ravel(), equal_nan=True), f


@pytest.mark.parametrize("name", CASES)
@pytest.mark.parametrize("chunks", [61, 1000, (5, 200)], ids=["even", "one", "uneven"])
def test_same_bits_as_single_machine(client, name, chunks):
    X, k, options, _ = CASES[name]
    sizes = chunks if isinstance(chunks, int) else (*chunks, X.shape[0] - sum(chunks))
    r = mdask.sampled_medoid_clustering(da.from_array(X, chunks=(sizes, X.shape[1])), k, **options)
    assert_same_bits(distributed_fields(r), single_machine(name))


def assert_same_value(got, want, where):
    """Equal bits (NaN equal to NaN), type of container and shape, walking
    dataclasses, dicts and tuples; Dask arrays computed first."""
    got = got.compute() if isinstance(got, da.Array) else got
    if dataclasses.is_dataclass(want):
        assert type(got) is type(want), where
        for f in dataclasses.fields(want):
            assert_same_value(getattr(got, f.name), getattr(want, f.name), f"{where}.{f.name}")
    elif isinstance(want, dict):
        assert isinstance(got, dict) and got.keys() == want.keys(), where
        for key in want:
            assert_same_value(got[key], want[key], f"{where}[{key!r}]")
    elif isinstance(want, (tuple, list)):
        assert type(got) is type(want) and len(got) == len(want), where
        for i, (a, b) in enumerate(zip(got, want)):
            assert_same_value(a, b, f"{where}[{i}]")
    elif isinstance(want, (np.ndarray, float, np.floating)):
        a, b = np.asarray(got), np.asarray(want)
        assert a.shape == b.shape and a.dtype == b.dtype, where
        assert np.array_equal(a, b, equal_nan=a.dtype.kind == "f"), where
    else:
        assert got == want and type(got) is type(want), where


# The Octave cases, and one choosing k among several by silhouette.
PYTHON_CASES = {name: case[:3] for name, case in CASES.items()}
PYTHON_CASES["k chosen"] = (_tied(seed=4), [2, 3, 5], dict(samples=2, sample_size=60, seed=3))


@pytest.mark.parametrize("name", PYTHON_CASES)
def test_every_field_is_the_python_single_machine_call(client, name):
    X, k, options = PYTHON_CASES[name]
    want = mexcluster.sampled_medoid_clustering(X, k, **options)
    got = mdask.sampled_medoid_clustering(da.from_array(X, chunks=(47, X.shape[1])), k, **options)
    assert isinstance(got, SampledMedoidClustering)
    fields = {f.name: getattr(got, f.name) for f in dataclasses.fields(want)}
    # The candidates (Dask results themselves) are compared one by one below.
    fields["candidates"] = ()
    assert_same_value(SampledMedoidClustering(**fields), dataclasses.replace(want, candidates=()), "result")
    assert got.silhouette.size == got.sample_size and np.isfinite(got.average_silhouette)
    for g, w in zip(got.candidates, want.candidates, strict=True):
        assert_same_value(SampledMedoidClustering(**{f.name: getattr(g, f.name) for f in dataclasses.fields(w)}), w, f"k = {w.k}")


def test_dataframe_rows_are_the_arrays(client):
    pd = pytest.importorskip("pandas")
    import dask.dataframe as dd

    X, k, options, _ = CASES["tied euclidean"]
    frame = dd.from_pandas(pd.DataFrame(X, columns=["a", "b", "c"]), npartitions=5)
    assert_same_bits(distributed_fields(mdask.sampled_medoid_clustering(frame, k, **options)), single_machine("tied euclidean"))


def _kill_first_time(block, marker):
    # Terminates this worker process the first time any worker runs it; the
    # rescheduled task then gives the chunk back unchanged.
    if not os.path.exists(marker):
        open(marker, "w").close()
        os.kill(os.getpid(), signal.SIGKILL)
    return block


def test_worker_killed_during_a_run_leaves_the_result(tmp_path):
    with _cluster(3):
        X, k, options, _ = CASES["tied euclidean"]
        marker = str(tmp_path / "killed")
        data = da.from_array(X, chunks=(50, 3)).map_blocks(_kill_first_time, marker, meta=np.empty((0, 0)))
        got = distributed_fields(mdask.sampled_medoid_clustering(data, k, **options))
        assert os.path.exists(marker)
        assert_same_bits(got, single_machine("tied euclidean"))


@pytest.mark.parametrize(
    "row, value, types, reason, text",
    [
        (233, np.inf, None, "notFinite", "first at object 233"),
        (97, np.nan, None, "notFinite", "first at object 97"),
        (150, np.inf, "numeric", "notFinite", "object 150 does"),
        (281, np.nan, "numeric", "emptyRow", "object 281 has no value (every variable is NaN)"),
    ],
)
def test_a_bad_chunk_is_refused_naming_the_global_row(client, row, value, types, reason, text):
    X = _tied(n=300)
    X[row, :] = value if value != np.inf else X[row, :]
    if value == np.inf:
        X[row, 1] = np.inf
    with pytest.raises(Refusal) as caught:
        mdask.sampled_medoid_clustering(da.from_array(X, chunks=(40, 3)), 2, types=types)
    assert caught.value.identifier == f"mexcluster:sampled_medoid_clustering:{reason}"
    assert text in str(caught.value)


@pytest.mark.parametrize(
    "k, options, reason",
    [
        (0, {}, "badK"),
        (3, dict(sample_size=301), "sampleSizeExceedsObjects"),
        (30, dict(sample_size=20), "kExceedsSampleSize"),
        (2, dict(types="ordinal"), "badTypes"),
        (2, dict(distance="cosine"), "badDistance"),
        (2, dict(distance="euclidean", types="numeric"), "badOption"),
        (2, dict(samples=0), "badSamples"),
        (2, dict(seed=-1), "badSeed"),
    ],
)
def test_refusals_of_the_options(client, k, options, reason):
    with pytest.raises(Refusal) as caught:
        mdask.sampled_medoid_clustering(da.from_array(np.abs(_tied(n=300)), chunks=(100, 3)), k, **options)
    assert caught.value.identifier == f"mexcluster:sampled_medoid_clustering:{reason}"


def test_empty_data_are_refused(client):
    with pytest.raises(Refusal) as caught:
        mdask.sampled_medoid_clustering(da.zeros((0, 3), chunks=(10, 3)), 2)
    assert caught.value.identifier == "mexcluster:sampled_medoid_clustering:badData"


def test_new_data_assigned_lazily_chunk_by_chunk(client):
    X, k, options, _ = CASES["tied euclidean"]
    r = mdask.sampled_medoid_clustering(da.from_array(X, chunks=(70, 3)), k, **options)
    labels, distance = mdask.assign_to_medoids(r, da.from_array(X, chunks=(33, 3)))
    assert isinstance(labels, da.Array) and labels.chunks[0] == da.from_array(X, chunks=(33, 3)).chunks[0]
    want = single_machine("tied euclidean")
    labels, distance = dask.compute(labels, distance)
    assert np.array_equal(labels + 1, want["c"].ravel()) and np.array_equal(distance, want["dd"].ravel())
    rng = np.random.default_rng(4)
    new = rng.normal(size=(90, 3)) * 3
    got = mdask.assign_to_medoids(r, da.from_array(new, chunks=(17, 3)))[0].compute()
    medoid_rows = X[r.medoids]
    nearest = np.argmin(((new[:, None, :] - medoid_rows[None]) ** 2).sum(axis=2), axis=1)
    assert np.array_equal(got, nearest)


def test_robust_column_statistics_are_the_in_memory_bits(client):
    rng = np.random.default_rng(9)
    X = np.round(rng.standard_cauchy(size=(1500, 4)), 2)
    X[rng.random(X.shape) < 0.05] = np.nan
    dX = da.from_array(X, chunks=(200, 4))
    for name in ("robust_scale", "medcouple"):
        want = getattr(mexcluster, name)(X, axis=0, nan_policy="omit")
        assert np.array_equal(getattr(mdask, name)(dX, nan_policy="omit"), want), name
    z = mdask.robust_zscores(dX, nan_policy="omit")
    assert isinstance(z, da.Array)
    assert np.array_equal(z.compute(), mexcluster.robust_zscores(X, axis=0, nan_policy="omit"), equal_nan=True)
    boxes = mdask.adjusted_boxplot(dX, nan_policy="omit")
    for j, box in enumerate(boxes):
        want = dataclasses.asdict(mexcluster.adjusted_boxplot(X[:, j], nan_policy="omit"))
        for field, value in dataclasses.asdict(box).items():
            assert np.array_equal(value, want[field], equal_nan=True), (j, field)


def test_a_column_beyond_one_worker_is_refused(client):
    with pytest.raises(Refusal) as caught:
        mdask.robust_scale(da.zeros((2000, 3), chunks=(500, 3)), column_limit=1999)
    assert caught.value.identifier == "mexcluster:robust_scale:columnTooLong"
    assert "2000 values exceeds the 1999" in str(caught.value)


def test_a_sample_pair_without_a_common_variable_is_named(client):
    X = np.array([[0.0, 1.0], [1.0, 2.0], [2.0, 0.5], [np.nan, 3.0], [3.0, 1.5], [4.0, np.nan]])
    with pytest.raises(Refusal) as caught:
        mdask.sampled_medoid_clustering(da.from_array(X, chunks=(2, 2)), 2, sample_size=6, types="numeric")
    assert caught.value.identifier == "mexcluster:sampled_medoid_clustering:noCommonVariable"
    assert "objects 3 and 5 have no variable in common" in str(caught.value)
