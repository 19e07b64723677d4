function test_pairdist()
% Checks pairdist in the real host: agreement with scipy's pdist on wine,
% breast cancer and random data (bit for bit for the metrics whose
% arithmetic scipy's is, within 1e-13 relative for the others), the same
% bits whatever MEXCLUSTER_THREADS says, and the refusals with their
% identifiers.

% SPDX-License-Identifier: BSD-3-Clause

% Metrics whose order of operations is scipy's: the bits must be equal.
exact = {'euclidean', 1, []; 'sqeuclidean', 2, []; 'cityblock', 4, []; 'chebyshev', 6, []; ...
         'minkowski3', 5, 3; 'minkowski1_5', 5, 1.5; 'cosine', 7, []; 'correlation', 8, []; 'spearman', 9, []; ...
         'hamming', 11, []; 'jaccard', 12, []};
% Metrics whose preparation (the variances, the inverse covariance) scipy
% computes in another order.
near = {'seuclidean', 3, []; 'mahalanobis', 10, []};
folder = tempname();
cleanup = onCleanup(@() remove_folder(folder));
worst = struct();
for source = {'wine', 'breast-cancer', 'random:5:300:12', 'random:9:200:151'}
  [x, scales, peer] = scipy_peer(source{1}, folder);
  for m = 1:size(exact, 1)
    [name, code, parameter] = exact{m, :};
    got = pairdist(metric_input(x, name), code, parameter);
    assert(isequal(size(got), size(peer.(name))), [source{1} ' ' name ': size']);
    assert(isequaln(got, peer.(name)), sprintf('%s %s: not scipy''s bits (%d differ)', source{1}, name, ...
                                                sum(got ~= peer.(name))));
  end
  % Given scales: d*d/V with V = S*S, as scipy computes with that V.
  assert(isequal(pairdist(x, 3, scales), peer.seuclidean_given), [source{1} ' seuclidean with scales']);
  for m = 1:size(near, 1)
    [name, code, parameter] = near{m, :};
    got = pairdist(x, code, parameter);
    relative = max(abs(got - peer.(name)) ./ abs(peer.(name)));
    % Breast cancer's covariance is so ill-conditioned that scipy's inverse
    % and the Cholesky factor both land about 1e-12 from the exact distance
    % (worked out in rational arithmetic): no order of operations comes
    % nearer than that to scipy's.
    tolerance = 1e-13;
    if strcmp(name, 'mahalanobis') && strcmp(source{1}, 'breast-cancer')
      tolerance = 5e-12;
    end
    assert(relative <= tolerance, sprintf('%s %s: relative difference %g', source{1}, name, relative));
    key = strrep(name, '_', '');
    if ~isfield(worst, key) || worst.(key) < relative
      worst.(key) = relative;
    end
  end
end
fprintf('pairdist: largest relative difference from scipy: %s\n', ...
        strjoin(cellfun(@(f) sprintf('%s %.2g', f, worst.(f)), fieldnames(worst), 'UniformOutput', false), ', '));

% Thread counts give the same bits (ties from rounded data, a NaN row).
x = round(randn(900, 7) * 2);
x(17, 3) = NaN;
before = getenv('MEXCLUSTER_THREADS');
for code = 1:12
  setenv('MEXCLUSTER_THREADS', '1');
  one = pairdist(x, code);
  setenv('MEXCLUSTER_THREADS', '6');
  six = pairdist(x, code);
  assert(isequaln(one, six), sprintf('metric %d: thread count changed the bits', code));
end
setenv('MEXCLUSTER_THREADS', before);

refusals = {
  {{x}, 'pairdist:wrongInputCount', 'Two or three input arguments required.'}
  {{single(x), 1}, 'pairdist:dataNotRealDouble', 'Data must be a real double matrix.'}
  {{x, 'euclidean'}, 'pairdist:metricNotNumber', 'Metric must be a number.'}
  {{x, 13}, 'pairdist:badMetric', 'Metric must be a number from 1 to 12.'}
  {{x, 1, 2}, 'pairdist:unexpectedParameter', 'Only metrics 3, 5 and 10 take a parameter.'}
  {{x, 5, -1}, 'pairdist:badExponent', 'Minkowski exponent must be one positive number.'}
  {{x, 3, [1 2]}, 'pairdist:badScales', 'Scales must be empty or hold one value per column.'}
  {{x, 10, eye(3)}, 'pairdist:badCovarianceSize', 'Covariance must be empty or a p-by-p matrix.'}
  {{x, 10, -eye(7)}, 'pairdist:notPositiveDefinite', 'Covariance must be symmetric and positive definite.'}
};
for r = 1:numel(refusals)
  [args, identifier, message] = refusals{r}{:};
  expect_refused('pairdist', @() pairdist(args{:}), message);
  try
    pairdist(args{:});
  catch err
    assert(strcmp(err.identifier, identifier), sprintf('got %s, expected %s', err.identifier, identifier));
  end
end
end

function v = metric_input(x, name)
% Hamming and Jaccard are compared on whole numbers (floor, which numpy and
% Octave round alike) and on their signs.
switch name
  case 'hamming'
    v = floor(x);
  case 'jaccard'
    v = double(floor(x) > 0);
  otherwise
    v = x;
end
end

function [x, scales, peer] = scipy_peer(source, folder)
script = fullfile(fileparts(mfilename('fullpath')), 'scipy_pdist_peer.py');
[status, out] = system(sprintf('/usr/bin/python3 %s %s %s', script, source, folder));
assert(status == 0, out);
sizes = str2num(out); %#ok<ST2NM>
x = reshape(read_doubles(fullfile(folder, 'data.bin')), sizes(1), sizes(2));
scales = read_doubles(fullfile(folder, 'scales.bin'))';
peer = struct();
for f = dir(fullfile(folder, '*.bin'))'
  peer.(f.name(1:end - 4)) = read_doubles(fullfile(folder, f.name))';
end
end

function v = read_doubles(file)
fid = fopen(file, 'r');
v = fread(fid, Inf, 'double', 0, 'ieee-le');
fclose(fid);
end

function remove_folder(folder)
confirm_recursive_rmdir(false, 'local');
rmdir(folder, 's');
end
