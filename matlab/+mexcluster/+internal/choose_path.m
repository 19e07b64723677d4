function [path, why] = choose_path(caller, requested, n, available, from_data, not_from_data)
%CHOOSE_PATH Whether a clustering of data runs on the packed dissimilarities or from the data.
%   [PATH, WHY] = mexcluster.internal.choose_path(CALLER, REQUESTED, N,
%   AVAILABLE, FROM_DATA, NOT_FROM_DATA) decides how CALLER clusters N
%   objects: 'packed' (the n(n-1)/2 dissimilarities computed first, held in
%   one array) or 'data' (each dissimilarity computed from the data when a
%   module needs it, memory proportional to the data). REQUESTED is the
%   'Path' option ('auto', 'packed' or 'data'); AVAILABLE the free memory
%   in bytes (mexcluster.internal.available_memory; NaN when unknown);
%   FROM_DATA true when the call's distance, data and method have a
%   from-data module, NOT_FROM_DATA the text saying why not when they have
%   none. WHY says in words which path runs and why.
%
%   The rule of 'auto': the packed path needs the dissimilarities in one
%   array, which holds at most 65536 objects' pairs (2147450880 of them),
%   and it holds about three copies of them at once (the module's output,
%   the layer's two orders and the module's copy), so it is chosen when
%   N <= 65536 and the 8*n(n-1)/2 bytes of one copy are at most a quarter
%   of AVAILABLE; otherwise the path from the data. With AVAILABLE unknown
%   only the object count decides. 'packed' and 'data' force a path;
%   neither is refused for its memory here: the modules refuse what they
%   cannot allocate, before any output exists.
%
%   Refusals (identifier mexcluster:CALLER:REASON): tooManyObjects (the
%   packed path, asked or needed, for more than 65536 objects, or too
%   little memory for it when the call has no path from the data), badPath
%   ('data' asked for a call without one).

% SPDX-License-Identifier: BSD-3-Clause

limit = 65536;
pair_bytes = 8 * n * (n - 1) / 2;
fits_array = n <= limit;
fits_memory = isnan(available) || pair_bytes <= available / 4;
if strcmp(requested, 'data')
  if ~from_data
    error(['mexcluster:' caller ':badPath'], '%s: ''Path'', ''data'' is not available here: %s.', caller, ...
          not_from_data);
  end
  path = 'data';
  why = 'asked for (''Path'', ''data'')';
  return;
end
if strcmp(requested, 'packed') || (fits_array && fits_memory)
  if ~fits_array
    error(['mexcluster:' caller ':tooManyObjects'], ...
          ['%s: %d objects; the dissimilarities of all pairs fit in one array for at most %d, so ' ...
           '''Path'', ''packed'' cannot run; %s'], caller, n, limit, what_works(from_data, not_from_data));
  end
  path = 'packed';
  if strcmp(requested, 'packed')
    why = 'asked for (''Path'', ''packed'')';
  else
    why = sprintf('%d objects: their dissimilarities fit in memory', n);
  end
  return;
end
if fits_array
  reason = sprintf(['%d objects: their %s of dissimilarities, held about three times, exceed the %s of ' ...
                    'memory available'], n, byte_text(pair_bytes), byte_text(available));
else
  reason = sprintf('%d objects: more than the %d whose dissimilarities fit in one array', n, limit);
end
if ~from_data
  error(['mexcluster:' caller ':tooManyObjects'], '%s: %s; %s', caller, reason, ...
        what_works(from_data, not_from_data));
end
path = 'data';
why = reason;
end

function text = what_works(from_data, not_from_data)
% What would run for a call too large for the packed path.
if from_data
  text = 'without ''Path'' the dissimilarities are computed from the data.';
else
  text = [not_from_data '; mexcluster.sampled_medoid_clustering needs no pairs.'];
end
end

function text = byte_text(bytes)
% Bytes in the largest of kB, MB, GB, TB that keeps a number of at least 1.
units = {'bytes', 'kB', 'MB', 'GB', 'TB'};
u = 1;
while u < numel(units) && bytes >= 1000
  bytes = bytes / 1000;
  u = u + 1;
end
text = sprintf('%.3g %s', bytes, units{u});
end
