# SPDX-License-Identifier: BSD-3-Clause
"""Dissimilarities: the Octave layer's bits on real data, scipy's pdist and squareform, the input
forms Python users hold (dtypes, orders, strides, read-only arrays, DataFrames with missing values
of every kind), the shared input reader and the refusals."""

import warnings

import numpy as np
import pandas as pd
import pytest
from scipy.spatial.distance import pdist, squareform

from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st
from hypothesis.extra import numpy as hnp

import mexcluster
from mexcluster import MexclusterWarning
from octave_layer import iris, run_octave, same_bits

NAMES = ("euclidean", "squaredeuclidean", "seuclidean", "cityblock", "minkowski", "chebychev", "cosine",
         "correlation", "spearman", "mahalanobis", "hamming", "jaccard")


def mixed_iris():
    """Iris with missing values, a rounded petal width as an ordinal grade, a nominal and two
    binary columns derived from it."""
    X = iris()
    rng = np.random.default_rng(5)
    grade = np.round(X[:, 3] * 2)
    M = np.column_stack([X[:, :3], grade, (X[:, 2] > 4).astype(float), (X[:, 0] > 6).astype(float),
                         np.floor(X[:, 1] * 2) % 3])
    M[rng.random(M.shape) < 0.08] = np.nan
    return M


TYPES = ["numeric", "numeric", "numeric", "ordinal", "asymmetric", "symmetric", "nominal"]


def test_distances_have_the_octave_layers_bits_on_iris():
    X = iris()
    M = mixed_iris()
    code = """
names = {'euclidean', 'squaredeuclidean', 'seuclidean', 'cityblock', 'minkowski', 'chebychev', 'cosine', ...
         'correlation', 'spearman', 'mahalanobis', 'hamming', 'jaccard'};
for k = 1:numel(names)
  out.(names{k}) = mexcluster.pairwise_distances(X, names{k});
end
out.minkowski3 = mexcluster.pairwise_distances(X, 'minkowski', 3);
out.scaled = mexcluster.pairwise_distances(X, 'seuclidean', [1 2 3 4]);
for m = {'zscore', 'range', 'robust'}
  [out.(['p_' m{1}]), s] = mexcluster.pairwise_distances(X, 'cosine', 'Standardize', m{1});
  out.(['c_' m{1}]) = s.centre; out.(['s_' m{1}]) = s.scale;
  out.(['d_' m{1}]) = mexcluster.pairwise_dissimilarities(X, 'manhattan', 'Standardize', m{1});
end
out.plain = mexcluster.pairwise_dissimilarities(X);
out.tiny = mexcluster.pairwise_dissimilarities(1e-170 * X(1:20, :));
out.gower = mexcluster.mixed_dissimilarities(M, types);
out.weighted = mexcluster.mixed_dissimilarities(M, types, [2 1 0.5 3 1 0 1]);
p = mexcluster.prepare_mixed_variables(M, types);
out.prep_data = p.data; out.prep_code = p.missing_code; out.prep_range = p.range;
"""
    expected = run_octave(code, X=X, M=M, types=np.array(TYPES, dtype=object))
    for name in NAMES:
        assert same_bits(mexcluster.pairwise_distances(X, name), expected[name]), name
    assert same_bits(mexcluster.pairwise_distances(X, "minkowski", 3), expected["minkowski3"])
    assert same_bits(mexcluster.pairwise_distances(X, ("seuclidean", [1, 2, 3, 4])), expected["scaled"])
    for method in ("zscore", "range", "robust"):
        d, record = mexcluster.pairwise_distances(X, "cosine", standardize=method, return_standardization=True)
        assert same_bits(d, expected["p_" + method]) and record.method == method
        assert same_bits(record.centre, expected["c_" + method]) and same_bits(record.scale, expected["s_" + method])
        assert same_bits(mexcluster.pairwise_dissimilarities(X, "Manhattan", standardize=method),
                         expected["d_" + method])
    assert same_bits(mexcluster.pairwise_dissimilarities(X), expected["plain"])
    assert same_bits(mexcluster.pairwise_dissimilarities(1e-170 * X[:20]), expected["tiny"])
    assert same_bits(mexcluster.mixed_dissimilarities(M, TYPES), expected["gower"])
    assert same_bits(mexcluster.mixed_dissimilarities(M, TYPES, [2, 1, 0.5, 3, 1, 0, 1]), expected["weighted"])
    prep = mexcluster.prepare_mixed_variables(M, TYPES)
    assert prep.data.shape == expected["prep_data"].shape and same_bits(prep.data, expected["prep_data"])
    assert same_bits(prep.missing_code, expected["prep_code"]) and same_bits(prep.range, expected["prep_range"])


def test_named_distances_agree_with_scipy_bit_for_bit():
    rng = np.random.default_rng(11)
    X = np.round(rng.normal(size=(40, 5)), 1)   # ties in every column
    X[3] = X[7]
    for name in ("euclidean", "sqeuclidean", "cityblock", "chebyshev", "cosine", "correlation", "hamming",
                 "jaccard"):
        assert same_bits(mexcluster.pairwise_distances(X, name), pdist(X, name)), name
    assert same_bits(mexcluster.pairwise_distances(X, "minkowski", 3.5), pdist(X, "minkowski", p=3.5))
    scales = np.array([0.5, 1, 2, 3, 4])
    assert same_bits(mexcluster.pairwise_distances(X, "seuclidean", scales), pdist(X, "seuclidean", V=scales**2))
    # Where scipy has another order of operations, the values still agree to rounding.
    np.testing.assert_allclose(mexcluster.pairwise_distances(X, "mahalanobis"), pdist(X, "mahalanobis"), rtol=1e-12)
    D = mexcluster.convert_dissimilarities(pdist(X), "condensed", "square")
    assert same_bits(D, squareform(pdist(X)))
    assert same_bits(mexcluster.convert_dissimilarities(D, "square", "pdist"), squareform(D, checks=False))


def test_conversions_round_trip_every_layout_bit_for_bit():
    rng = np.random.default_rng(2)
    for n in (1, 2, 3, 7):
        d = rng.normal(size=n * (n - 1) // 2)
        d[:1] = np.nan   # values are carried, not checked
        square = mexcluster.convert_dissimilarities(d, "pdist", "square")
        assert square.shape == (n, n)
        for form in ("packed", "rowwise", "square", "condensed"):
            there = mexcluster.convert_dissimilarities(d, "pdist", form)
            assert same_bits(mexcluster.convert_dissimilarities(there, form, "PDIST"), d), (n, form)
    packed = mexcluster.convert_dissimilarities(np.array([1.0, 2.0, 3.0]), "pdist", "packed")
    assert packed.tolist() == [0.0, 1.0, 2.0, 3.0]   # (1,0), (2,0), (2,1)
    d4 = np.arange(1.0, 7.0)   # (0,1) (0,2) (0,3) (1,2) (1,3) (2,3)
    assert mexcluster.convert_dissimilarities(d4, "pdist", "packed").tolist() == [0, 1, 2, 4, 3, 5, 6]
    assert mexcluster.convert_dissimilarities(d4, "pdist", "rowwise").tolist() == [0, 1, 2, 3, 4, 5, 6]


def test_data_of_any_dtype_order_and_stride_is_read_in_place_and_left_alone():
    X = np.array([[0, 0, 1], [3, 4, 1], [6, 8, 2], [1, 1, 1]])
    expected = pdist(X.astype(float))
    wide = np.zeros((4, 6))
    wide[:, ::2] = X
    forms = [X.astype(dtype) for dtype in (np.int8, np.uint16, np.int32, np.int64, np.float32, np.float64)]
    forms += [np.asfortranarray(X.astype(float)), wide[:, ::2], X.astype(float).T.copy().T]
    frozen = X.astype(float)
    frozen.setflags(write=False)
    forms.append(frozen)
    for data in forms:
        before = data.copy()
        assert same_bits(mexcluster.pairwise_dissimilarities(data), expected), data.dtype
        assert same_bits(mexcluster.input_dissimilarities("caller", data).d, expected)
        np.testing.assert_array_equal(data, before)
    assert not frozen.flags.writeable
    own = X.astype(float)
    mexcluster.input_dissimilarities("caller", own)
    assert own.flags.writeable      # the caller's array is not made read-only
    assert same_bits(mexcluster.pairwise_dissimilarities(np.array([[True, False], [False, False]])), [1.0])


def test_dataframes_give_the_bits_of_their_numeric_matrix_with_inferred_types():
    M = mixed_iris()[:40]
    grades = pd.Categorical.from_codes(np.where(np.isnan(M[:, 3]), -1, M[:, 3]).astype(int),
                                       categories=[f"g{g}" for g in range(7)], ordered=True)
    words = np.array(["a", "b", "c"], dtype=object)[np.nan_to_num(M[:, 6], nan=0).astype(int)]
    words[np.isnan(M[:, 6])] = None
    frame = pd.DataFrame({
        "length": M[:, 0],                                                           # NaN
        "width": pd.array([None if np.isnan(v) else v for v in M[:, 1]], dtype="Float64"),   # pd.NA
        "petal": pd.Series([None if np.isnan(v) else v for v in M[:, 2]], dtype=object),      # None in objects
        "grade": grades,
        "long": pd.array([None if np.isnan(v) else bool(v) for v in M[:, 4]], dtype="boolean"),
        "tall": pd.Series([None if np.isnan(v) else bool(v) for v in M[:, 5]], dtype=object),
        "kind": pd.Series(words, dtype="string"),
    })
    prep = mexcluster.prepare_mixed_variables(frame, types={"long": "asymmetric"})
    assert prep.types == ("numeric", "numeric", "numeric", "ordinal", "asymmetric", "symmetric", "nominal")
    d = mexcluster.mixed_dissimilarities(frame, {"long": "Asymmetric"})
    assert same_bits(d, mexcluster.mixed_dissimilarities(M, TYPES))
    read = mexcluster.input_dissimilarities("medoid_clustering", frame, types={"long": "asymmetric"})
    assert same_bits(read.d, d) and read.types == prep.types and read.form == "data"
    # Nominal codes do not depend on the labels' values: object texts and categories agree.
    frame["kind"] = pd.Categorical(words)
    assert same_bits(mexcluster.mixed_dissimilarities(frame, types={"long": "asymmetric"}), d)
    # A frame with a text column is Gower's coefficient without types=, one of numbers a data matrix.
    inferred = mexcluster.input_dissimilarities("medoid_clustering", frame)
    assert same_bits(inferred.d, mexcluster.mixed_dissimilarities(frame))
    numbers = pd.DataFrame({"a": [0, 3, 6], "b": pd.array([0, 4, 8], dtype="Int64")})
    assert same_bits(mexcluster.input_dissimilarities("caller", numbers).d, [5.0, 10.0, 5.0])


def test_overridden_and_ordinal_types_of_dataframe_columns():
    frame = pd.DataFrame({"size": ["small", "large", "medium", "small"], "n": [1, 5, 3, 2]})
    inferred = mexcluster.prepare_mixed_variables(frame)
    assert inferred.types == ("nominal", "numeric")
    ordered = mexcluster.prepare_mixed_variables(frame, ["ordinal", "ordinal"])
    # Texts declared ordinal are ranked in sorted order: large < medium < small.
    assert same_bits(ordered.data[:, 0], [1.0, 0.0, 1 / 2.5, 1.0])   # ranks 3.5, 1, 2, 3.5
    assert same_bits(ordered.data[:, 1], [0.0, 1.0, 2 / 3, 1 / 3])
    with pytest.raises(TypeError) as caught:
        mexcluster.prepare_mixed_variables(frame, {"size": "numeric"})
    assert caught.value.identifier == "mexcluster:prepare_mixed_variables:badData"
    with pytest.raises(TypeError) as caught:
        mexcluster.mixed_dissimilarities(pd.DataFrame({"t": pd.to_datetime(["2020-01-01", "2021-01-01"])}))
    assert caught.value.identifier == "mexcluster:mixed_dissimilarities:badData"


def test_weights_of_one_give_the_unweighted_coefficient_and_zero_leaves_a_variable_out():
    M = mixed_iris()[:60]
    d = mexcluster.mixed_dissimilarities(M, TYPES)
    assert same_bits(mexcluster.mixed_dissimilarities(M, TYPES, np.ones(7)), d)
    without = mexcluster.mixed_dissimilarities(M[:, 1:], TYPES[1:])
    assert same_bits(mexcluster.mixed_dissimilarities(M, TYPES, [0, 1, 1, 1, 1, 1, 1]), without)


def test_standardization_record_and_new_data():
    X = np.array([[1.0, 5.0, 0.0], [2.0, 5.0, 10.0], [3.0, 5.0, np.nan], [6.0, 5.0, 4.0]])
    s = mexcluster.standardization(X, "range")
    assert s.centre.tolist() == [1.0, 5.0, 0.0] and s.scale.tolist() == [5.0, 1.0, 10.0]
    assert s.zero_spread.tolist() == [False, True, False]
    assert same_bits(s.apply(np.array([[11.0, 6.0, 5.0]])), [2.0, 1.0, 0.5])
    none = mexcluster.standardization(X, False)
    assert none.method == "none" and none.centre.size == 0
    with pytest.raises(ValueError) as caught:
        mexcluster.standardization(np.array([[1.0], [1.0], [1.0], [2.0]]), "robust")
    assert caught.value.identifier == "mexcluster:standardization:zeroScale"


def test_input_reader_forms():
    X = np.array([[0.0, 0.0], [3.0, 4.0], [6.0, 8.0]])
    condensed = np.array([5.0, 10.0, 5.0])
    for read in (mexcluster.input_dissimilarities("f", X), mexcluster.input_dissimilarities("f", condensed),
                 mexcluster.input_dissimilarities("f", dissimilarities=condensed),
                 mexcluster.input_dissimilarities("f", dissimilarities=squareform(condensed))):
        assert same_bits(read.d, condensed) and read.n == 3
        assert same_bits(read.packed, [0.0, 5.0, 10.0, 5.0])
    assert mexcluster.input_dissimilarities("f", condensed).form == "dissimilarities"
    assert mexcluster.input_dissimilarities("f", X).data.tolist() == X.tolist()
    assert mexcluster.input_dissimilarities("f", dissimilarities=np.array([2.0])).n == 2
    f = mexcluster.input_dissimilarities("f", X, distance=lambda xi, XJ: np.abs(XJ - xi).max(axis=1))
    assert same_bits(f.d, [4.0, 8.0, 4.0])
    m = mexcluster.input_dissimilarities("f", X, distance=("minkowski", 1))
    assert same_bits(m.d, [7.0, 14.0, 7.0]) and same_bits(m.packed, [0.0, 7.0, 14.0, 7.0])
    z = mexcluster.input_dissimilarities("f", X, standardize=True)
    assert z.standardization.method == "zscore" and same_bits(z.standardization.scale, [3.0, 4.0])
    one = mexcluster.input_dissimilarities("f", np.array([[1.0, 2.0]]))
    assert one.n == 1 and one.d.size == 0 and one.packed.tolist() == [0.0]


def test_a_square_matrix_of_data_that_looks_like_dissimilarities_is_said_so():
    D = squareform(np.array([1.0, 2.0, 3.0]))
    with pytest.warns(MexclusterWarning, match="dissimilarities=X"):
        read = mexcluster.input_dissimilarities("medoid_clustering", D)
    assert same_bits(read.d, pdist(D))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        mexcluster.input_dissimilarities("medoid_clustering", D + 0.5)


REFUSALS = [
    (lambda: mexcluster.pairwise_distances(np.array([["a"]])), "pairwise_distances:badData", TypeError),
    (lambda: mexcluster.pairwise_distances(np.ones(3)), "pairwise_distances:badData", ValueError),
    (lambda: mexcluster.pairwise_distances(np.ones((3, 2)) + 1j), "pairwise_distances:badData", TypeError),
    (lambda: mexcluster.pairwise_distances(np.ones((3, 2)), "canberra"), "pairwise_distances:badDistance", ValueError),
    (lambda: mexcluster.pairwise_distances(np.ones((3, 2)), "cosine", 2), "pairwise_distances:badParameter", ValueError),
    (lambda: mexcluster.pairwise_distances(np.ones((3, 2)), "minkowski", -1), "pairwise_distances:badParameter",
     ValueError),
    (lambda: mexcluster.pairwise_distances(np.eye(3)[:, :2], "mahalanobis", np.array([[1.0, 2.0], [2.0, 1.0]])),
     "pairwise_distances:badCovariance", ValueError),
    (lambda: mexcluster.pairwise_distances(np.eye(3), lambda a, b: "x"), "pairwise_distances:badDistanceFunction",
     ValueError),
    (lambda: mexcluster.pairwise_distances(np.eye(3), lambda a, b: 1 / 0), "pairwise_distances:badDistanceFunction",
     ValueError),
    (lambda: mexcluster.pairwise_distances(np.array([[1.0], [np.inf]]), standardize="zscore"),
     "pairwise_distances:notFinite", ValueError),
    (lambda: mexcluster.pairwise_dissimilarities(np.array([[1.0], [np.nan]])), "pairwise_dissimilarities:notFinite",
     ValueError),
    (lambda: mexcluster.pairwise_dissimilarities(np.ones((3, 0))), "pairwise_dissimilarities:noVariables", ValueError),
    (lambda: mexcluster.pairwise_dissimilarities(np.array([[-1e308], [1e308]])), "pairwise_dissimilarities:overflow",
     ValueError),
    (lambda: mexcluster.pairwise_dissimilarities(np.array([[2**60], [1]], dtype=np.int64)),
     "pairwise_dissimilarities:inexactConversion", ValueError),
    (lambda: mexcluster.pairwise_dissimilarities(np.eye(2), standardize="median"),
     "pairwise_dissimilarities:badStandardize", ValueError),
    (lambda: mexcluster.mixed_dissimilarities(np.eye(2)), "mixed_dissimilarities:badTypes", ValueError),
    (lambda: mexcluster.mixed_dissimilarities(np.eye(2), ["numeric"]), "mixed_dissimilarities:badTypes", ValueError),
    (lambda: mexcluster.mixed_dissimilarities(np.eye(2), "interval"), "mixed_dissimilarities:badTypes", ValueError),
    (lambda: mexcluster.mixed_dissimilarities(np.array([[2.0], [0.0]]), "symmetric"), "mixed_dissimilarities:notBinary",
     ValueError),
    (lambda: mexcluster.mixed_dissimilarities(np.array([[np.inf], [0.0]]), "numeric"),
     "mixed_dissimilarities:notFinite", ValueError),
    (lambda: mexcluster.mixed_dissimilarities(np.array([[1.0, np.nan], [np.nan, 1.0]]), "numeric"),
     "mixed_dissimilarities:noCommonVariable", ValueError),
    (lambda: mexcluster.mixed_dissimilarities(np.eye(2), "numeric", [1, -1]), "mixed_dissimilarities:badWeights",
     ValueError),
    (lambda: mexcluster.mixed_dissimilarities(np.eye(2), "numeric", [1, 0, 0]), "mixed_dissimilarities:badWeights",
     ValueError),
    (lambda: mexcluster.mixed_dissimilarities(pd.DataFrame({"a": [1, 2]}), {"b": "numeric"}),
     "mixed_dissimilarities:badTypes", ValueError),
    (lambda: mexcluster.convert_dissimilarities(np.ones(3), "pdist", "tree"), "convert_dissimilarities:badForm",
     ValueError),
    (lambda: mexcluster.convert_dissimilarities(np.ones(4), "pdist", "square"), "convert_dissimilarities:badLength",
     ValueError),
    (lambda: mexcluster.convert_dissimilarities(np.ones((2, 3)), "square", "pdist"),
     "convert_dissimilarities:badDissimilarities", ValueError),
    (lambda: mexcluster.convert_dissimilarities(np.array([[0, 1], [2, 0]]), "square", "pdist"),
     "convert_dissimilarities:notSymmetric", ValueError),
    (lambda: mexcluster.convert_dissimilarities(np.array([[1, 1], [1, 0]]), "square", "pdist"),
     "convert_dissimilarities:nonzeroDiagonal", ValueError),
    (lambda: mexcluster.convert_dissimilarities(np.ones(4), "packed", "pdist"), "convert_dissimilarities:badLeadingSlot",
     ValueError),
    (lambda: mexcluster.convert_dissimilarities(["a", "b"], "pdist", "square"),
     "convert_dissimilarities:badDissimilarities", TypeError),
    (lambda: mexcluster.input_dissimilarities("f"), "f:missingInput", ValueError),
    (lambda: mexcluster.input_dissimilarities("not a name", np.eye(2)), "input_dissimilarities:badCaller", ValueError),
    (lambda: mexcluster.input_dissimilarities("f", np.eye(2), dissimilarities=[1.0]), "f:badOption", ValueError),
    (lambda: mexcluster.input_dissimilarities("f", np.ones(4)), "f:badLength", ValueError),
    (lambda: mexcluster.input_dissimilarities("f", dissimilarities=[1.0, -2.0, 3.0]), "f:negative", ValueError),
    (lambda: mexcluster.input_dissimilarities("f", dissimilarities=[1.0, np.nan, 3.0]), "f:notFinite", ValueError),
    (lambda: mexcluster.input_dissimilarities("f", dissimilarities=[1.0, 2, 3], distance="cosine"),
     "f:distanceWithDissimilarities", ValueError),
    (lambda: mexcluster.input_dissimilarities("f", dissimilarities=[1.0, 2, 3], standardize=True), "f:badOption",
     ValueError),
    (lambda: mexcluster.input_dissimilarities("f", np.eye(2), types="numeric", distance="cosine"), "f:badOption",
     ValueError),
    (lambda: mexcluster.input_dissimilarities("f", np.eye(2), weights=[1, 1]), "f:badOption", ValueError),
    (lambda: mexcluster.input_dissimilarities("f", np.eye(2), types="numeric", standardize="range"), "f:badOption",
     ValueError),
    (lambda: mexcluster.input_dissimilarities("f", np.zeros((0, 2))), "f:badData", ValueError),
    (lambda: mexcluster.input_dissimilarities("f", np.zeros((2, 3)), distance="cosine"), "f:notFinite",
     ValueError),
    (lambda: mexcluster.input_dissimilarities("f", np.eye(3), distance=lambda a, b: -np.ones(len(b))), "f:negative",
     ValueError),
    (lambda: mexcluster.input_dissimilarities("f", np.zeros((65537, 1))), "f:tooManyObjects", ValueError),
    (lambda: mexcluster.input_dissimilarities("f", pd.DataFrame({"a": [1.0, np.nan]})), "f:notFinite", ValueError),
]


@pytest.mark.parametrize("call, identifier, kind", REFUSALS)
def test_refusals(call, identifier, kind):
    with pytest.raises(kind) as caught:
        call()
    assert caught.value.identifier == "mexcluster:" + identifier
    assert str(caught.value).startswith(identifier.split(":")[0] + ": ")


def test_condensed_and_packed_paths_of_euclidean_and_manhattan_distances_have_the_same_bits():
    # pairwise_dissimilarities takes the condensed order from pairdist, the input reader the
    # modules' order from mixdiss: the same operations, so the same bits, on data full of ties.
    rng = np.random.default_rng(21)
    for trial in range(60):
        n, p = rng.integers(2, 40), rng.integers(1, 9)
        X = rng.integers(-3, 4, size=(n, p)) * 10.0 ** rng.integers(-3, 3) + rng.choice([0, 0.1, 1 / 3], size=(n, p))
        if trial % 10 == 0:
            X = X * 1e200            # scaled by a power of two on both paths
        for metric, name in ((1, "euclidean"), (2, "manhattan")):
            read = mexcluster.input_dissimilarities("f", X, distance=name)
            assert same_bits(mexcluster.pairwise_dissimilarities(X, name), read.d), (trial, name)
            assert same_bits(mexcluster.convert_dissimilarities(read.d, "pdist", "packed"), read.packed)


SAME_TEXTS = [
    (lambda: mexcluster.convert_dissimilarities(np.array([[0, 1], [2, 0]]), "square", "pdist"),
     "mexcluster.convert_dissimilarities([0 1; 2 0], 'square', 'pdist')"),
    (lambda: mexcluster.convert_dissimilarities(np.array([[1, 1], [1, 0]]), "square", "pdist"),
     "mexcluster.convert_dissimilarities([1 1; 1 0], 'square', 'pdist')"),
    (lambda: mexcluster.convert_dissimilarities(np.ones(4), "packed", "pdist"),
     "mexcluster.convert_dissimilarities(ones(1, 4), 'packed', 'pdist')"),
    (lambda: mexcluster.convert_dissimilarities(np.ones(4), "pdist", "square"),
     "mexcluster.convert_dissimilarities(ones(1, 4), 'pdist', 'square')"),
    (lambda: mexcluster.mixed_dissimilarities(np.array([[np.inf], [0.0]]), "numeric"),
     "mexcluster.mixed_dissimilarities([Inf; 0], 'numeric')"),
    (lambda: mexcluster.pairwise_dissimilarities(np.ones((3, 0))), "mexcluster.pairwise_dissimilarities(ones(3, 0))"),
    (lambda: mexcluster.pairwise_dissimilarities(np.eye(2), "cosine"),
     "mexcluster.pairwise_dissimilarities(eye(2), 'cosine')"),
    (lambda: mexcluster.pairwise_distances(np.eye(3)[:, :2], "mahalanobis", np.array([[1.0, 2.0], [2.0, 1.0]])),
     "mexcluster.pairwise_distances(eye(3)(:, 1:2), 'mahalanobis', [1 2; 2 1])"),
    (lambda: mexcluster.pairwise_distances(np.eye(3), "cosine", 2), "mexcluster.pairwise_distances(eye(3), 'cosine', 2)"),
    (lambda: mexcluster.pairwise_distances(np.eye(3), "minkowski", 0),
     "mexcluster.pairwise_distances(eye(3), 'minkowski', 0)"),
    (lambda: mexcluster.input_dissimilarities("medoid_clustering", dissimilarities=[1.0, -2.0, 3.0]),
     "mexcluster.input_dissimilarities('medoid_clustering', {'Dissimilarities', [1 -2 3]})"),
    (lambda: mexcluster.input_dissimilarities("medoid_clustering", dissimilarities=[1.0, np.nan, 3.0]),
     "mexcluster.input_dissimilarities('medoid_clustering', {'Dissimilarities', [1 NaN 3]})"),
    (lambda: mexcluster.input_dissimilarities("medoid_clustering", dissimilarities=[1.0, 2, 3], distance="cosine"),
     "mexcluster.input_dissimilarities('medoid_clustering', {'Dissimilarities', [1 2 3], 'Distance', 'cosine'})"),
    (lambda: mexcluster.input_dissimilarities("medoid_clustering", np.eye(2), weights=[1, 1]),
     "mexcluster.input_dissimilarities('medoid_clustering', {eye(2), 'Weights', [1 1]})"),
    (lambda: mexcluster.input_dissimilarities("medoid_clustering", np.zeros((65537, 1))),
     "mexcluster.input_dissimilarities('medoid_clustering', {zeros(65537, 1)})"),
    (lambda: mexcluster.classical_scaling(np.array([1e200, 1e200, 1e200]) * 1e108),
     "mexcluster.classical_scaling([1e200 1e200 1e200] * 1e108)"),
    (lambda: mexcluster.adjusted_rand_index([1, 2, 3], [1, 2]), "mexcluster.adjusted_rand_index([1 2 3], [1 2])"),
    (lambda: mexcluster.fowlkes_mallows_index([], []), "mexcluster.fowlkes_mallows_index(zeros(1, 0), zeros(1, 0))"),
]


def test_refusals_have_the_octave_layers_identifiers_and_texts():
    code = "".join(f"try\n  {octave};\ncatch e\n  out.id{k} = e.identifier; out.text{k} = e.message;\nend\n"
                   for k, (_, octave) in enumerate(SAME_TEXTS))
    expected = run_octave(code)
    for k, (call, _) in enumerate(SAME_TEXTS):
        with pytest.raises((ValueError, TypeError)) as caught:
            call()
        assert caught.value.identifier == expected[f"id{k}"], k
        assert str(caught.value) == expected[f"text{k}"], k


ANY_ARRAY = hnp.arrays(
    dtype=st.sampled_from([np.float64, np.float32, np.int8, np.int64, np.uint64, np.bool_, np.complex128, "U2"]),
    shape=hnp.array_shapes(min_dims=0, max_dims=3, min_side=0, max_side=5))


@settings(max_examples=300, deadline=None, suppress_health_check=[HealthCheck.too_slow])
@given(ANY_ARRAY, st.sampled_from(["euclidean", "cosine", "mahalanobis", "jaccard", "manhattan", "nope"]),
       st.sampled_from([False, "zscore", "robust", "range", 3]))
def test_any_array_gives_a_result_or_the_layers_refusal(X, distance, standardize):
    calls = (lambda: mexcluster.pairwise_distances(X, distance, standardize=standardize),
             lambda: mexcluster.pairwise_dissimilarities(X, standardize=standardize),
             lambda: mexcluster.input_dissimilarities("f", X, distance=distance, standardize=standardize),
             lambda: mexcluster.input_dissimilarities("f", dissimilarities=X),
             lambda: mexcluster.mixed_dissimilarities(X, "numeric"),
             lambda: mexcluster.convert_dissimilarities(X, "square", "packed"))
    for call in calls:
        try:
            with warnings.catch_warnings():
                warnings.simplefilter("ignore", MexclusterWarning)
                call()
        except (ValueError, TypeError) as refusal:
            assert refusal.identifier.startswith("mexcluster:")


def test_the_path_from_the_data_gives_the_octave_layers_module_inputs():
    X = 1e200 * iris()[:30]
    M = mixed_iris()[:30]
    rule = "@(rest, opts) deal(true, '')"
    code = f"""
[~, ~, ~, ~, ~, ~, ~, s] = mexcluster.input_dissimilarities('medoid_clustering', {{X, 'Path', 'data'}}, cell(0, 3), 1, {rule});
out.data = s.data; out.exponent = s.exponent; out.metric = s.metric;
[~, ~, ~, ~, ~, ~, ~, g] = mexcluster.input_dissimilarities('medoid_clustering', {{M, 'Types', types, 'Weights', ones(1, 7), 'Path', 'data'}}, cell(0, 3), 1, {rule});
out.gdata = g.data; out.gcode = g.codes{{1}}; out.gflag = g.codes{{2}}; out.gtype = g.codes{{3}};
[~, ~, ~, ~, ~, ~, ~, a] = mexcluster.input_dissimilarities('medoid_clustering', {{X, 'Path', 'auto', 'Types', 'numeric'}}, cell(0, 3), 1, {rule});
out.auto = a.path;
"""
    expected = run_octave(code, X=X, M=M, types=np.array(TYPES, dtype=object))
    rule = lambda: (True, "")   # noqa: E731
    read = mexcluster.input_dissimilarities("medoid_clustering", X, path="DATA", path_rule=rule)
    assert read.d is None and read.packed is None and read.source.path == "data"
    assert same_bits(read.source.data, expected["data"]) and read.source.data.shape == expected["data"].shape
    assert read.source.exponent == expected["exponent"][0, 0] != 0 and read.source.metric == 1
    gower = mexcluster.input_dissimilarities("medoid_clustering", M, types=TYPES, weights=np.ones(7), path="data",
                                             path_rule=rule).source
    assert same_bits(gower.data, expected["gdata"]) and gower.data.shape == expected["gdata"].shape
    for mine, theirs in zip(gower.codes, ("gcode", "gflag", "gtype")):
        assert same_bits(mine, expected[theirs])
    auto = mexcluster.input_dissimilarities("medoid_clustering", X, types="numeric", path_rule=rule)
    assert auto.source.path == expected["auto"] == "packed"
    assert same_bits(auto.d, mexcluster.mixed_dissimilarities(X, "numeric"))


PATH_REFUSALS = [
    (dict(X=np.eye(3), path="data", distance="cosine"),
     "{eye(3), 'Path', 'data', 'Distance', 'cosine'}", "badPath"),
    (dict(X=np.eye(3), path="data", types="numeric", weights=[1, 2, 1]),
     "{eye(3), 'Path', 'data', 'Types', 'numeric', 'Weights', [1 2 1]}", "badPath"),
    (dict(dissimilarities=[1.0, 2.0, 3.0], path="data"), "{'Dissimilarities', [1 2 3], 'Path', 'data'}", "badPath"),
    (dict(X=np.zeros((65537, 1)), path="packed"), "{zeros(65537, 1), 'Path', 'packed'}", "tooManyObjects"),
    (dict(X=np.zeros((65537, 1)), distance="cosine"), "{zeros(65537, 1), 'Distance', 'cosine'}", "tooManyObjects"),
]


def test_path_refusals_have_the_octave_layers_texts():
    rule = "@(rest, opts) deal(true, '')"
    code = "".join(f"try\n  mexcluster.input_dissimilarities('medoid_clustering', {args}, cell(0, 3), 1, {rule});\n"
                   f"catch e\n  out.id{k} = e.identifier; out.text{k} = e.message;\nend\n"
                   for k, (_, args, _) in enumerate(PATH_REFUSALS))
    expected = run_octave(code)
    for k, (options, _, reason) in enumerate(PATH_REFUSALS):
        with pytest.raises(ValueError) as caught:
            mexcluster.input_dissimilarities("medoid_clustering", path_rule=lambda: (True, ""), **options)
        assert caught.value.identifier == expected[f"id{k}"] == "mexcluster:medoid_clustering:" + reason
        assert str(caught.value) == expected[f"text{k}"], k
    with pytest.raises(ValueError) as caught:
        mexcluster.input_dissimilarities("medoid_clustering", np.eye(3), path="fast", path_rule=lambda: (True, ""))
    assert caught.value.identifier == "mexcluster:medoid_clustering:badPath"
    with pytest.raises(ValueError) as caught:
        mexcluster.input_dissimilarities("silhouette_widths", np.eye(3), path="data")
    assert caught.value.identifier == "mexcluster:silhouette_widths:badOption"
