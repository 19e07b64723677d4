# SPDX-License-Identifier: BSD-3-Clause
"""The bindings (mexcluster._core): the modules' results and refusals, the
views of Python arguments, threads, the GIL, memory."""

from __future__ import annotations

import os
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

from mexcluster import MexclusterWarning, OutOfMemory, Refusal, TypeRefusal, _core

# n = 4: d(2,1) = 1, d(3,1) = 1, d(3,2) = 5, d(4,1) = 2, d(4,2) = 6,
# d(4,3) = 6, larger-first with the leading slot.
FOUR = np.array([0, 1, 1, 5, 2, 6, 6.0])


def test_medoids_of_the_worked_example_with_every_output_shaped():
    out = _core.medoidpart(4, 2, FOUR)
    assert len(out) == 9
    copy, mean_to_medoid, average_silhouette, medoids, objective, clustering, info, silhouettes, isolation = out
    assert medoids.tolist() == [1, 4] and medoids.dtype == np.int32
    assert clustering.tolist() == [1, 1, 1, 2] and clustering.dtype == np.int32
    assert objective.tolist() == [0.5, 0.5]
    assert np.array_equal(copy, FOUR) and copy.ndim == 1
    assert mean_to_medoid.shape == (2,) and average_silhouette.shape == (1,) and isolation.shape == (2,)
    # k x 5 and n x 4 tables are matrices in the module's column-major storage.
    assert info.shape == (2, 5) and info.flags.f_contiguous
    assert silhouettes.shape == (4, 4) and silhouettes.flags.f_contiguous
    assert info[:, 0].tolist() == [3.0, 1.0]  # cluster sizes
    assert silhouettes[:, 3].tolist() != [0, 0, 0, 0]


def test_hierarchy_of_three_objects_by_average_linkage():
    order, banner, coefficient, merge = _core.hiertree(3, np.array([0, 1, 4, 2.0]), 1, 1)
    assert merge.tolist() == [-1, -2, 1, -3]
    assert order.tolist() == [1, 2, 3]
    assert banner.tolist() == [0.0, 1.0, 3.0]
    assert coefficient.shape == (1,) and coefficient[0] == pytest.approx(4 / 9, rel=1e-15)
    with_work = _core.hiertree(3, np.array([0, 1, 4, 2.0]), 1, 1, work=True)
    assert len(with_work) == 5 and with_work[4].shape == (4,)
    assert all(np.array_equal(a, b) for a, b in zip(with_work[:4], (order, banner, coefficient, merge)))


def test_assignments_to_medoid_rows_and_sums_to_clusters():
    nearest, distance, summary, objective, used = _core.nearestdist(
        np.array([[3, 4], [6, 8.0]]), np.array([[0, 0], [6, 8.0]]), 1
    )
    assert nearest.tolist() == [1, 2] and distance.tolist() == [5.0, 0.0] and objective.tolist() == [2.5]
    assert summary.shape == (2, 3) and used.shape == (0, 0)
    # Minkowski's exponent comes back as the 1 x 1 row it is.
    assert _core.nearestdist(np.array([[3, 4.0]]), np.array([[0, 0.0]]), 5, 3.0)[4].tolist() == [3.0]
    # Objects 0, 1, 5, 6 in clusters 1 1 2 2: object 1's sums are 0 + 1 and 5 + 6.
    x = np.array([[0], [1], [5], [6.0]])
    sums, largest = _core.clustersums(4, 2, x, [0.0], [1.0], [4.0], 1, [1.0, 1, 2, 2])
    assert sums.shape == (2, 4) and sums[:, 0].tolist() == [1.0, 11.0] and largest.tolist() == [6.0]


def test_every_module_is_bound():
    modules = [
        "medoidpart", "medoidswap", "medoiddata", "nearestmedoid", "hiertree", "singletree", "fuzzypart",
        "fuzzypartexp", "binsplit", "mixdiss", "pairdist", "robscale", "robskew", "ellipsehull", "mdsprep",
        "nearestdist", "clustersums",
    ]
    assert all(callable(getattr(_core, m)) for m in modules)


# (module, arguments, exception class, identifier, text)
REFUSALS = [
    ("medoidpart", (4, 2), TypeRefusal, "medoidpart:wrongInputCount", "Three input arguments required."),
    ("medoidpart", (4, 5, FOUR), Refusal, "medoidpart:badClusterCount",
     "Number of clusters must be between 1 and the number of objects."),
    # A 1 x N row is refused before the counts' classes are looked at.
    ("medoidpart", ("four", 2, FOUR.reshape(1, -1)), Refusal, "medoidpart:notColumn",
     "Dissimilarities must be a columnvector."),
    ("medoidpart", ("four", 2, FOUR), TypeRefusal, "medoidpart:countsNotNumbers",
     "Object count and cluster count must be numbers."),
    ("medoidpart", (4, 2, FOUR.astype(np.float32)), TypeRefusal, "medoidpart:dissimilaritiesNotRealDouble",
     "Dissimilarities must be real double values."),
    ("medoidpart", (4, 2, FOUR * 1j), TypeRefusal, "medoidpart:dissimilaritiesNotRealDouble",
     "Dissimilarities must be real double values."),
    ("medoidpart", (4, 2, FOUR[:5]), Refusal, "medoidpart:tooFewValues",
     "Dissimilarity vector holds fewer than 1 + n(n-1)/2 values."),
    ("medoidpart", (4, 2, np.where(FOUR == 5, np.nan, FOUR)), Refusal, "medoidpart:notFinite",
     "Dissimilarities must be finite."),
    ("medoidswap", (4, 2, FOUR, [1.0, 1.0]), Refusal, "medoidswap:repeatedStart", "Starting medoids must be distinct."),
    ("medoidswap", (4, 2, FOUR, np.array([1, 2])), TypeRefusal, "medoidswap:startNotRealDouble",
     "Starting medoids must be real double values."),
    ("hiertree", (1, FOUR, 1, 1), Refusal, "hiertree:tooFewObjects", "At least two objects required."),
    ("hiertree", (4, FOUR, None, 1), TypeRefusal, "hiertree:countsNotNumbers",
     "Object count, linkage method and mode must be numbers."),
    ("fuzzypartexp", (4, 2, FOUR, 1.0), Refusal, "fuzzypartexp:badExponent",
     "Membership exponent must be a finite number greater than 1."),
    ("binsplit", (-1, 2, np.zeros(4)), Refusal, "binsplit:negativeCount", "Counts n and p must not be negative."),
    ("pairdist", (np.zeros((3, 2)), 13), Refusal, "pairdist:badMetric", "Metric must be a number from 1 to 12."),
    ("pairdist", (np.zeros((3, 2, 2)), 1), TypeRefusal, "pairdist:dataNotRealDouble",
     "Data must be a real double matrix."),
    ("robscale", (np.zeros((1, 3)),), Refusal, "robscale:notColumn", "Input must be a columnvector"),
    ("robscale", (np.zeros(3, dtype=np.complex64),), TypeRefusal, "robscale:notDouble",
     "Input must be vector of doubles"),
    ("robscale", (np.zeros(3, dtype=complex),), TypeRefusal, "robscale:notRealFull",
     "Input must be real and not sparse"),
    ("robskew", (), TypeRefusal, "robskew:wrongInputCount", "One input argument required."),
    ("ellipsehull", (np.zeros((3, 0)),), Refusal, "ellipsehull:noColumn", "Points must have at least one column."),
    ("mdsprep", (np.zeros((2, 2)), 3, 0), Refusal, "mdsprep:tooFewValues",
     "Dissimilarities must hold at least n*n values."),
    ("mixdiss", (3, 1, np.zeros((2, 1)), [0.0], [0.0], [1.0], 1), Refusal, "mixdiss:objectCountMismatch",
     "Object count must equal the number of rows of the data."),
    ("nearestmedoid", (np.zeros((3, 1)), [4.0], [0.0], [0.0], [1.0], 1), Refusal, "nearestmedoid:badMedoid",
     "Medoids must be object numbers between 1 and the number of objects."),
    ("clustersums", (4, 2, np.zeros((4, 1)), [0.0], [0.0], [1.0], 1, [1.0, 1, 2, 3]), Refusal,
     "clustersums:badClusterNumber", "Cluster numbers must be whole numbers between 1 and the number of clusters."),
    ("nearestdist", (np.zeros((3, 2)), np.zeros((1, 3)), 1), Refusal, "nearestdist:columnMismatch",
     "Medoid rows must have the columns of the data."),
    ("singletree", (3, 2, np.array([[0, 0], [np.nan, 4], [3, 0.0]]), [-9.0, -9], [1.0, 1], [4.0, 4], 1), Refusal,
     "singletree:nanDissimilarity",
     "A dissimilarity is NaN: single linkage from data needs values that compare."),
]


@pytest.mark.parametrize("module, arguments, kind, identifier, text", REFUSALS)
def test_refusals_carry_the_modules_identifier_and_text(module, arguments, kind, identifier, text):
    with pytest.raises(kind) as caught:
        getattr(_core, module)(*arguments)
    assert type(caught.value) is kind
    assert caught.value.identifier == identifier
    assert str(caught.value) == text


def test_sparse_counts_are_refused_as_the_hosts_refuse_them():
    scipy_sparse = pytest.importorskip("scipy.sparse")
    with pytest.raises(TypeRefusal) as caught:
        _core.medoidpart(scipy_sparse.csc_matrix([[4.0]]), 2, FOUR)
    assert caught.value.identifier == "medoidpart:countsSparse"


def test_counts_are_read_as_a_host_reads_them():
    reference = _core.medoidpart(4, 2, FOUR)
    # Truncated toward zero, from any numeric class or a logical, first element.
    for n, k in [(4.9, 2.7), (np.int8(4), np.uint64(2)), (np.array([[4, 9]]), np.array([2.0])), (4, np.float32(2.5))]:
        assert all(np.array_equal(a, b) for a, b in zip(_core.medoidpart(n, k, FOUR), reference))
    with pytest.raises(Refusal, match="Number of objects must be at least 1."):
        _core.medoidpart(np.zeros(0), 2, FOUR)  # empty: 0
    with pytest.raises(Refusal, match="Dissimilarity vector holds fewer"):
        _core.medoidpart(4, True, FOUR[:1])  # a logical 1 passes the class test, then n = 4 needs 7 values


def test_inputs_in_any_layout_give_the_same_bits_and_are_never_written():
    rng = np.random.default_rng(3)
    x = np.round(rng.normal(size=(40, 3)), 1)
    reference = _core.pairdist(np.asfortranarray(x), 1)[0]
    layouts = [np.ascontiguousarray(x), np.asfortranarray(x), np.repeat(x, 2, axis=1)[:, ::2],
               x.astype(">f8"), x[::-1][::-1]]
    for layout in layouts:
        before = layout.copy()
        layout.flags.writeable = False
        assert np.array_equal(_core.pairdist(layout, 1)[0], reference, equal_nan=True)
        assert np.array_equal(layout, before)


def test_column_major_doubles_are_read_in_place_and_others_copied_once():
    x = np.asfortranarray(np.arange(12.0).reshape(6, 2))
    cases = [(x, 0), (x[:, 0], 0), (x[::2, 0], 1), (np.ascontiguousarray(x), 1), (x.ravel(order="F"), 0)]
    for value, copies in cases:
        before = _core._input_copies()
        _core.robscale(value)
        assert _core._input_copies() - before == copies


def test_a_one_dimensional_input_is_a_column():
    values = np.array([3.0, 1.0, 4.0, 1.0, 5.0, 9.0, 2.0, 6.0])
    assert np.array_equal(_core.robscale(values)[0], _core.robscale(values.reshape(-1, 1))[0])
    assert _core.robscale(values)[0].shape == (1,)


def test_thread_counts_change_no_bit():
    rng = np.random.default_rng(5)
    n = 300
    d = np.concatenate([[0.0], rng.integers(1, 6, size=n * (n - 1) // 2).astype(float)])
    reference = _core.medoidpart(n, 4, d, threads=1)
    for threads in (2, 3, 7):
        outputs = _core.medoidpart(n, 4, d, threads=threads)
        assert all(np.array_equal(a, b) for a, b in zip(outputs, reference))
    with pytest.warns(MexclusterWarning, match="threads=2000 is above 1024"):
        outputs = _core.medoidpart(n, 4, d, threads=2000)
    assert all(np.array_equal(a, b) for a, b in zip(outputs, reference))


@pytest.mark.parametrize("threads, kind", [(-1, Refusal), (1.5, TypeRefusal), (True, TypeRefusal), ("2", TypeRefusal)])
def test_a_thread_count_that_is_not_a_whole_number_from_zero_is_refused(threads, kind):
    with pytest.raises(kind) as caught:
        _core.robscale(np.arange(3.0), threads=threads)
    assert caught.value.identifier == "robscale:badThreadCount"


def _run_python(code: str, **environment: str) -> subprocess.CompletedProcess:
    env = dict(os.environ, **environment)
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env, timeout=120)


@pytest.mark.parametrize(
    "setting, expected",
    [
        ("zero", 'MEXCLUSTER_THREADS="zero" is not a positive whole number and is ignored'),
        ("5000", 'MEXCLUSTER_THREADS="5000" is above 1024, the most threads a module uses: 1024 threads used.'),
    ],
)
def test_a_thread_setting_not_used_as_given_is_reported_once(setting, expected):
    code = (
        "import warnings, numpy as np\n"
        "from mexcluster import _core, MexclusterWarning\n"
        "with warnings.catch_warnings(record=True) as seen:\n"
        "    warnings.simplefilter('always')\n"
        "    _core.robscale(np.arange(5.0)); _core.robskew(np.arange(5.0))\n"
        "print(len(seen)); print(seen[0].category is MexclusterWarning); print(seen[0].message)\n"
    )
    run = _run_python(code, MEXCLUSTER_THREADS=setting)
    assert run.returncode == 0, run.stderr
    count, category, message = run.stdout.splitlines()
    assert (count, category) == ("1", "True")
    assert message.startswith(expected)


def test_the_gil_is_released_while_a_routine_runs():
    x = np.random.default_rng(1).normal(size=(400_000, 4))
    ticks = []
    done = threading.Event()

    def work():
        start = time.perf_counter()
        _core.robscale(x, threads=1)
        ticks.append(time.perf_counter() - start)
        done.set()

    worker = threading.Thread(target=work)
    worker.start()
    beats = 0
    while not done.is_set():
        beats += 1
        time.sleep(0.001)
    worker.join()
    # The call takes a good part of a second; with the GIL held this thread
    # could not have run at all meanwhile.
    assert ticks[0] > 0.05
    assert beats >= 10


def test_outputs_beyond_memory_raise_memory_error_before_any_work():
    with pytest.raises(MemoryError) as caught:
        _core.binsplit(2**31 - 1, 0, np.zeros(0))
    assert isinstance(caught.value, OutOfMemory)
    assert caught.value.identifier == "binsplit:outOfMemory"
    assert str(caught.value) == "Out of memory in binsplit."


def _pairs_by_loop(n):
    """Each pair's condensed position and larger-first slot, by plain loops."""
    condensed = {}
    for i in range(1, n + 1):
        for j in range(i + 1, n + 1):
            condensed[(j, i)] = len(condensed)
    larger_first = [(i, j) for i in range(2, n + 1) for j in range(1, i)]
    return condensed, larger_first


@pytest.mark.parametrize("n", [0, 1, 2, 3, 4, 5, 9, 200])
def test_pair_orders_convert_as_their_definitions_say(n):
    condensed_position, larger_first = _pairs_by_loop(n)
    d = np.random.default_rng(n).permutation(n * (n - 1) // 2).astype(float)
    packed = _core.packed_from_condensed(d, n, threads=3)
    expected = [0.0] + [d[condensed_position[pair]] for pair in larger_first]
    assert packed.tolist() == expected
    assert np.array_equal(_core.condensed_from_packed_pairs(packed[1:], n), d)


def test_pair_orders_refuse_a_length_that_is_no_pair_count():
    with pytest.raises(Refusal) as caught:
        _core.packed_from_condensed(np.zeros(5), 4)
    assert caught.value.identifier == "mexcluster:packed_from_condensed:badLength"
    with pytest.raises(TypeRefusal):
        _core.condensed_from_packed_pairs(np.zeros(6, dtype=np.float32), 4)
