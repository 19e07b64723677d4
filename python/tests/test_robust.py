# SPDX-License-Identifier: BSD-3-Clause
"""Robust statistics: the Octave layer's bits on real and tied data, statsmodels' values, the
conventions of scipy.stats (axis=, nan_policy=, N-D input) and the refusals."""

import numpy as np
import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st
from hypothesis.extra import numpy as hnp
from statsmodels.robust.scale import qn_scale
from statsmodels.stats.stattools import medcouple as statsmodels_medcouple

import mexcluster
from octave_layer import iris, run_octave, same_bits


def samples():
    """Columns of one matrix: iris, heavy ties, the median at an end of the sample, values at the
    kernel tolerance from the median, skewed data, a constant column; NaN in some."""
    rng = np.random.default_rng(8)
    X = iris()
    n = X.shape[0]
    columns = [X[:, j] for j in range(4)]
    columns.append(rng.integers(0, 4, size=n).astype(float))
    columns.append(np.where(rng.random(n) < 0.7, 1.0, rng.integers(2, 9, size=n)))   # median at the minimum
    columns.append(-columns[-1])                                                     # and at the maximum
    near = np.full(n, 0.5)
    near[::3] = 0.5 + 2e-13
    near[1::5] = rng.normal(size=n)[1::5]
    columns.append(near)
    columns.append(np.exp(rng.normal(size=n)))
    columns.append(np.full(n, 3.0))
    Y = np.column_stack(columns)
    Z = Y.copy()
    Z[rng.random(Y.shape) < 0.05] = np.nan
    return Y, Z


def test_statistics_have_the_octave_layers_bits():
    Y, Z = samples()
    code = """
out.scale = mexcluster.robust_scale(Y); out.plain = mexcluster.robust_scale(Y, 'Correction', false);
out.scale_omit = mexcluster.robust_scale(Z, 'omitnan'); out.scale_nan = mexcluster.robust_scale(Z);
out.mc = mexcluster.medcouple(Y); out.mc_omit = mexcluster.medcouple(Z, 'omitnan');
out.z = mexcluster.robust_zscores(Y); out.z_omit = mexcluster.robust_zscores(Z, 'omitnan');
out.z_rows = mexcluster.robust_zscores(Y(1:9, :), 2);
b = mexcluster.adjusted_boxplot(Y); c = mexcluster.adjusted_boxplot(Z, 'omitnan', 'Coefficient', 2);
for f = {'q1', 'q3', 'iqr', 'medcouple', 'median', 'lower_fence', 'upper_fence', 'lower_whisker', 'upper_whisker', 'outliers'}
  out.(['b_' f{1}]) = double(b.(f{1})); out.(['c_' f{1}]) = double(c.(f{1}));
end
"""
    expected = run_octave(code, Y=Y, Z=Z)
    assert same_bits(mexcluster.robust_scale(Y), expected["scale"])
    assert same_bits(mexcluster.robust_scale(Y, correction=False), expected["plain"])
    assert same_bits(mexcluster.robust_scale(Z, nan_policy="omit"), expected["scale_omit"])
    assert same_bits(mexcluster.robust_scale(Z), expected["scale_nan"])
    assert same_bits(mexcluster.medcouple(Y), expected["mc"])
    assert same_bits(mexcluster.medcouple(Z, nan_policy="omit"), expected["mc_omit"])
    assert same_bits(mexcluster.robust_zscores(Y), expected["z"])
    assert same_bits(mexcluster.robust_zscores(Z, nan_policy="omit"), expected["z_omit"])
    assert same_bits(mexcluster.robust_zscores(Y[:9], axis=1), expected["z_rows"])
    b = mexcluster.adjusted_boxplot(Y)
    c = mexcluster.adjusted_boxplot(Z, nan_policy="omit", coefficient=2)
    for field in ("q1", "q3", "iqr", "medcouple", "median", "lower_fence", "upper_fence", "lower_whisker",
                  "upper_whisker"):
        assert same_bits(getattr(b, field), expected["b_" + field]), field
        assert same_bits(getattr(c, field), expected["c_" + field]), field
    assert np.array_equal(b.outliers, expected["b_outliers"].astype(bool))
    assert np.array_equal(c.outliers, expected["c_outliers"].astype(bool))


def test_medcouple_agrees_with_statsmodels_on_continuous_data():
    rng = np.random.default_rng(4)
    for n in (3, 4, 10, 51, 200):
        x = np.exp(rng.normal(size=n))
        assert mexcluster.medcouple(x) == pytest.approx(float(statsmodels_medcouple(x)), abs=1e-13), n


def test_robust_scale_is_statsmodels_qn_scale_times_its_constants():
    Y = iris()
    plain = mexcluster.robust_scale(Y, correction=False)
    peer = np.array([qn_scale(Y[:, j]) for j in range(4)])
    np.testing.assert_allclose(plain * (2.219144465985076 / 2.2219), peer, rtol=1e-14)
    corrected = mexcluster.robust_scale(Y)
    np.testing.assert_allclose(corrected / plain, 150 / 153.8, rtol=1e-15)


def test_robust_scale_is_the_defined_order_statistic_for_small_samples():
    rng = np.random.default_rng(9)
    table = (0.399, 0.994, 0.512, 0.844, 0.611, 0.857, 0.669, 0.872)
    for n in range(2, 25):
        x = rng.random(n)
        i, j = np.triu_indices(n, 1)
        h = n // 2 + 1
        q = np.sort(np.abs(x[i] - x[j]))[h * (h - 1) // 2 - 1]
        d = table[n - 2] if n <= 9 else n / (n + (1.4 if n % 2 else 3.8))
        s = mexcluster.robust_scale(x)
        assert s == (2.2219 * d) * q, n
        assert mexcluster.robust_scale(x, correction=False) == s / d
    assert np.isnan(mexcluster.robust_scale([4.0]))
    # Differences beyond the double range: quartered, estimated, multiplied back.
    assert mexcluster.robust_scale([-1e308, 1e308]) == ((2.2219 * 0.399) * (1e308 / 2)) * 4


def test_axis_and_nan_policy_follow_scipy_stats():
    rng = np.random.default_rng(12)
    A = rng.normal(size=(3, 20, 4))
    for statistic in (mexcluster.robust_scale, mexcluster.medcouple):
        along = statistic(A, axis=1)
        assert along.shape == (3, 4)
        for i in range(3):
            for k in range(4):
                assert along[i, k] == statistic(A[i, :, k])
        assert statistic(A).shape == (20, 4)
        assert statistic(A, axis=-1).shape == (3, 20)
        assert statistic(A, axis=None) == statistic(A.reshape(-1))
        assert isinstance(statistic(A[0, :, 0]), float)
    z = mexcluster.robust_zscores(A, axis=1)
    assert z.shape == A.shape and same_bits(z[1, :, 2], mexcluster.robust_zscores(A[1, :, 2]))
    b = mexcluster.adjusted_boxplot(A, axis=2)
    assert b.outliers.shape == A.shape and b.q1.shape == (3, 20)
    x = np.array([1.0, 2.0, np.nan, 4.0, 8.0, 3.0])
    assert np.isnan(mexcluster.robust_scale(x))
    assert mexcluster.robust_scale(x, nan_policy="omit") == mexcluster.robust_scale(x[~np.isnan(x)])
    z = mexcluster.robust_zscores(x, nan_policy="omit")
    assert np.isnan(z[2]) and same_bits(np.delete(z, 2), mexcluster.robust_zscores(np.delete(x, 2)))
    assert np.isnan(mexcluster.robust_zscores(x)).all()
    boxed = mexcluster.adjusted_boxplot(x)
    assert np.isnan(boxed.lower_fence) and not boxed.outliers.any()
    for statistic in (mexcluster.robust_scale, mexcluster.medcouple, mexcluster.robust_zscores,
                      mexcluster.adjusted_boxplot):
        with pytest.raises(ValueError) as caught:
            statistic(x, nan_policy="raise")
        assert caught.value.identifier.endswith(":containsNaN")


def test_the_input_is_read_as_given_and_left_alone():
    x = (np.arange(40, dtype=np.int16).reshape(10, 4) ** 2) % 97
    expected = mexcluster.robust_scale(x.astype(float))
    frozen = np.asfortranarray(x.astype(float))
    frozen.setflags(write=False)
    wide = np.zeros((10, 8))
    wide[:, ::2] = x
    for form in (x, x.astype(np.uint8), x.astype(np.float32), frozen, wide[:, ::2], x.tolist()):
        before = np.array(form, copy=True)
        assert same_bits(mexcluster.robust_scale(form), expected)
        np.testing.assert_array_equal(np.asarray(form), before)


def test_published_medcouple_of_tied_samples():
    # k values tied with the median give k(k-1)/2 kernels of -1, k of 0 and k(k-1)/2 of +1.
    assert mexcluster.medcouple([1, 1, 1, 1, 2]) == 0.5
    assert mexcluster.medcouple([5, 5, 5, 5]) == 0.0
    assert mexcluster.medcouple([1, 2]) == 0.0
    assert mexcluster.medcouple([1.0, np.inf, 2.0]) != mexcluster.medcouple([1.0, np.inf, 2.0])   # NaN


@pytest.mark.parametrize("call, reason, kind", [
    (lambda: mexcluster.robust_scale("text"), "robust_scale:badData", TypeError),
    (lambda: mexcluster.robust_scale(np.ones(3) * 1j), "robust_scale:badData", TypeError),
    (lambda: mexcluster.robust_scale(np.ones((3, 2)), axis=2), "robust_scale:badDim", ValueError),
    (lambda: mexcluster.medcouple(np.ones(3), axis=0.5), "medcouple:badDim", ValueError),
    (lambda: mexcluster.medcouple(np.ones(3), nan_policy="ignore"), "medcouple:badOption", ValueError),
    (lambda: mexcluster.robust_zscores(np.array([2**60, 1], dtype=np.int64)), "robust_zscores:inexactConversion",
     ValueError),
    (lambda: mexcluster.adjusted_boxplot(np.ones(3), coefficient=-1), "adjusted_boxplot:badCoefficient", ValueError),
    (lambda: mexcluster.adjusted_boxplot(np.ones(3), coefficient=np.inf), "adjusted_boxplot:badCoefficient",
     ValueError),
])
def test_refusals(call, reason, kind):
    with pytest.raises(kind) as caught:
        call()
    assert caught.value.identifier == "mexcluster:" + reason


@settings(max_examples=300, deadline=None, suppress_health_check=[HealthCheck.too_slow])
@given(hnp.arrays(dtype=st.sampled_from([np.float64, np.float32, np.int16, np.uint64, np.bool_, np.complex64, "U3"]),
                  shape=hnp.array_shapes(min_dims=0, max_dims=3, min_side=0, max_side=6)),
       st.sampled_from([0, 1, -1, 2, 5, None, 1.0]), st.sampled_from(["propagate", "omit", "raise", "skip"]))
def test_any_array_gives_a_result_of_its_shape_or_the_layers_refusal(x, axis, nan_policy):
    for statistic in (mexcluster.robust_scale, mexcluster.medcouple, mexcluster.robust_zscores,
                      mexcluster.adjusted_boxplot):
        try:
            result = statistic(x, axis=axis, nan_policy=nan_policy)
        except (ValueError, TypeError) as refusal:
            assert refusal.identifier.startswith("mexcluster:")
            continue
        kept = () if axis is None or x.ndim == 0 else x.shape[:axis % x.ndim] + x.shape[axis % x.ndim + 1:]
        if statistic is mexcluster.robust_zscores:
            assert np.shape(result) == x.shape
        elif statistic is mexcluster.adjusted_boxplot:
            assert result.outliers.shape == x.shape and np.shape(result.q1) == kept
        else:
            assert np.shape(result) == kept


def test_option_refusals_are_the_octave_layers():
    from layer_octave import assert_octave_refusals
    assert_octave_refusals([
        (lambda: mexcluster.robust_scale(np.arange(4.0), correction=2), "mexcluster.robust_scale((0:3)', 'Correction', 2)"),
    ])
