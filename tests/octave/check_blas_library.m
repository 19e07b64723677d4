function check_blas_library()
%CHECK_BLAS_LIBRARY Stop unless the BLAS and LAPACK asked for are the ones loaded.
%   CHECK_BLAS_LIBRARY() reads MEXCLUSTER_TEST_BLAS ('reference' for the
%   reference BLAS and LAPACK, 'openblas' for OpenBLAS) and, for OpenBLAS,
%   the thread count OPENBLAS_NUM_THREADS, and checks them against the
%   libraries mapped into this process (/proc/self/maps), the host's own
%   account of its BLAS (version -blas) and the threads of the process, so
%   that a suite meant for one library cannot pass under another.

% SPDX-License-Identifier: BSD-3-Clause

want = getenv('MEXCLUSTER_TEST_BLAS');
maps = fileread('/proc/self/maps');
mapped = unique(regexp(maps, '/\S*/lib(blas|lapack|openblas)\S*', 'match'));
reference = any_match(mapped, '/blas/libblas\.so') && any_match(mapped, '/lapack/liblapack\.so');
openblas = any_match(mapped, 'openblas[^/]*/libblas\.so') && any_match(mapped, 'openblas[^/]*/liblapack\.so');
described = version('-blas');
loaded = sprintf('%s; version -blas: %s', strjoin(mapped, ', '), described);
switch want
  case 'reference'
    ok = reference && ~any_match(mapped, 'openblas') && isempty(strfind(described, 'OpenBLAS'));
  case 'openblas'
    ok = openblas && ~reference && strncmp(described, 'OpenBLAS', 8);
  otherwise
    error('check_blas_library: MEXCLUSTER_TEST_BLAS must be reference or openblas; got "%s".', want);
end
if ~ok
  error('check_blas_library: asked for the %s BLAS, but loaded are %s.', want, loaded);
end
if strcmp(want, 'openblas')
  % OpenBLAS starts its workers when it is loaded: the process has at
  % least as many threads as OpenBLAS was asked for, up to one a processor.
  asked = str2double(getenv('OPENBLAS_NUM_THREADS'));
  threads = numel(dir('/proc/self/task')) - 2;     % less . and ..
  if ~(asked >= 1 && threads >= min(asked, nproc()))
    error('check_blas_library: OpenBLAS was asked for %g threads; the process has %d.', asked, threads);
  end
end
end

function found = any_match(names, pattern)
found = any(~cellfun(@isempty, regexp(names, pattern, 'once')));
end
