# SPDX-License-Identifier: BSD-3-Clause
"""Classical scaling and the spanning ellipse: the Octave layer's values on iris, the defined
properties (distances kept, every point inside), degenerate point sets and the refusals."""

import numpy as np
import pandas as pd
import pytest
from scipy.spatial.distance import pdist

import mexcluster
from octave_layer import iris, run_octave, same_bits


def inside(e, points):
    offsets = points - e.centre
    return np.sum(np.linalg.solve(e.shape, offsets.T).T * offsets, axis=1)


def test_classical_scaling_has_the_octave_layers_values_on_iris():
    X = iris()
    code = """
cs = mexcluster.classical_scaling(X, 3);
out.coordinates = cs.coordinates; out.eigenvalues = cs.eigenvalues; out.explained = cs.explained;
out.variability = cs.variability;
k = mexcluster.classical_scaling(X, 2, 'Distance', 'cityblock', 'AdditiveConstant', true);
out.k_coordinates = k.coordinates; out.k_eigenvalues = k.eigenvalues;
"""
    expected = run_octave(code, X=X)
    cs = mexcluster.classical_scaling(X, 3)
    # The centred matrix is the module's and its eigenpairs LAPACK's symmetric driver on the upper
    # triangle, as Octave's eig calls it: the same bits with the same LAPACK.
    assert same_bits(cs.coordinates, expected["coordinates"])
    for field in ("eigenvalues", "explained", "variability"):
        assert same_bits(np.asarray(getattr(cs, field)).reshape(-1), expected[field].reshape(-1)), field
    k = mexcluster.classical_scaling(X, 2, distance="cityblock", additive_constant=True)
    assert same_bits(k.eigenvalues, expected["k_eigenvalues"].reshape(-1))
    assert same_bits(k.coordinates, expected["k_coordinates"])


def test_classical_scaling_of_euclidean_data_keeps_its_distances():
    rng = np.random.default_rng(6)
    X = rng.normal(size=(30, 3))
    cs = mexcluster.classical_scaling(X, 3)
    np.testing.assert_allclose(pdist(cs.coordinates), pdist(X), atol=1e-10)
    assert cs.explained.sum() == pytest.approx(1.0, abs=1e-12)
    # Signs: each coordinate's entry of largest magnitude is positive.
    for j in range(3):
        assert cs.coordinates[np.argmax(np.abs(cs.coordinates[:, j])), j] > 0
    # The same from the condensed vector, the square matrix and a DataFrame.
    d = pdist(X)
    for other in (mexcluster.classical_scaling(d, 3), mexcluster.classical_scaling(dissimilarities=d, m=3),
                  mexcluster.classical_scaling(pd.DataFrame(X), 3)):
        assert same_bits(other.coordinates, mexcluster.classical_scaling(dissimilarities=d, m=3).coordinates)
    # More coordinates than positive eigenvalues: the rest are 0.
    line = mexcluster.classical_scaling(np.array([[0.0], [1.0], [3.0]]), 3)
    assert np.all(line.coordinates[:, 1:] == 0) and line.explained[1:].tolist() == [0.0, 0.0]
    assert line.eigenvalues.shape == (3,) and mexcluster.classical_scaling(np.array([[1.0, 2.0]])).n == 1


@pytest.mark.parametrize("call, reason", [
    (lambda: mexcluster.classical_scaling(np.eye(3), 0), "badCount"),
    (lambda: mexcluster.classical_scaling(np.eye(3), 1.5), "badCount"),
    (lambda: mexcluster.classical_scaling(np.eye(3), True), "badCount"),
    (lambda: mexcluster.classical_scaling(np.eye(3), additive_constant="yes"), "badAdditiveConstant"),
    (lambda: mexcluster.classical_scaling(np.array([1e200, 1e200, 1e200]) * 1e108), "notFinite"),
    (lambda: mexcluster.classical_scaling(np.array([[1.0], [np.nan]])), "notFinite"),
])
def test_classical_scaling_refusals(call, reason):
    with pytest.raises(ValueError) as caught:
        call()
    assert caught.value.identifier == "mexcluster:classical_scaling:" + reason


def test_spanning_ellipse_agrees_with_the_octave_layers_cluster_ellipse():
    X = iris()
    groups = [X[:50, :2], X[50:100, 2:], X[100:, [0, 3]], np.array([[0.0, 0.0], [4, 1], [1, 3], [2, 2], [3, -1]]),
              np.array([[0.0, 0.0], [1.0, 1.0], [2.0, 2.0]]), np.array([[2.0, 3.0], [2.0, 3.0]]),
              np.array([[1.0, 2.0]])]
    code = "for g = 0:6\n  e = mexcluster.internal.cluster_ellipse(eval(sprintf('g%d', g)), 0.1, 1e-8);\n" \
           "  out.(sprintf('c%d', g)) = e.centre; out.(sprintf('s%d', g)) = e.shape;\n" \
           "  out.(sprintf('k%d', g)) = e.kind; out.(sprintf('t%d', g)) = e.status;\nend\n"
    expected = run_octave(code, **{f"g{g}": points for g, points in enumerate(groups)})
    for g, points in enumerate(groups):
        e = mexcluster.spanning_ellipse(points, 0.1, 1e-8)
        assert e.kind == expected[f"k{g}"], g
        np.testing.assert_equal(e.status, float(expected[f"t{g}"][0, 0]))   # NaN where the module was not used
        np.testing.assert_allclose(e.centre, expected[f"c{g}"].reshape(-1), rtol=1e-10, atol=1e-12)
        np.testing.assert_allclose(e.shape, expected[f"s{g}"], rtol=1e-9, atol=1e-12)
        assert np.all(inside(e, points) <= 1 + 1e-12)
        assert e.outline.shape == (121, 2)
        np.testing.assert_allclose(e.outline[0], e.outline[-1], atol=1e-12)   # closed


def test_spanning_ellipse_kinds_and_refusals():
    line = mexcluster.spanning_ellipse(np.array([[0.0, 0.0], [1.0, 2.0], [3.0, 6.0]]), 0.05, 1e-8)
    assert line.kind == "line" and np.isnan(line.status)
    point = mexcluster.spanning_ellipse(np.array([[5.0, 5.0]]), 0.5, 1e-8)
    assert point.kind == "point" and same_bits(point.shape, 0.25 * np.eye(2))
    for args in ((np.ones((3, 3)), 0.1, 0.0), (np.zeros((0, 2)), 0.1, 0.0), (np.array([[np.nan, 1.0]]), 0.1, 0.0)):
        with pytest.raises(ValueError) as caught:
            mexcluster.spanning_ellipse(*args)
        assert caught.value.identifier.startswith("mexcluster:spanning_ellipse:")
    for smallest, tolerance in ((0.0, 0.0), (0.1, -1.0), (np.nan, 0.0)):
        with pytest.raises(ValueError) as caught:
            mexcluster.spanning_ellipse(np.ones((2, 2)), smallest, tolerance)
        assert caught.value.identifier == "mexcluster:spanning_ellipse:badParameter"


def test_classical_scaling_of_many_objects_by_lanczos_iteration_agrees_with_octave():
    # From 500 objects and for few coordinates both layers iterate (ARPACK) from one start vector;
    # the iterations' arithmetic is the library's, so the values agree to rounding.
    X = np.random.default_rng(14).normal(size=(600, 4)) * [4.0, 2.0, 1.0, 0.5]
    expected = run_octave("cs = mexcluster.classical_scaling(X, 3); out.c = cs.coordinates; "
                          "out.l = cs.eigenvalues; out.v = cs.variability;", X=X)
    cs = mexcluster.classical_scaling(X, 3)
    np.testing.assert_allclose(cs.eigenvalues, expected["l"].reshape(-1), rtol=1e-11)
    np.testing.assert_allclose(cs.coordinates, expected["c"], atol=1e-9)
    assert cs.variability == pytest.approx(float(expected["v"][0, 0]), rel=1e-12)
    full = mexcluster.classical_scaling(X, 100)     # more than n/10 coordinates: the full decomposition
    np.testing.assert_allclose(full.coordinates[:, :3], cs.coordinates, atol=1e-9)
