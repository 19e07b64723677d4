function test_thread_variable()
%TEST_THREAD_VARIABLE MEXCLUSTER_THREADS as the modules read it in this host.
%   A value that is not a positive whole number is ignored with a warning
%   carrying mexcluster:badThreadCount, given once by each module; a value
%   above 1024 is cut with mexcluster:threadCountTooLarge; a valid value
%   says nothing; no setting changes a result.

% SPDX-License-Identifier: BSD-3-Clause

saved = getenv('MEXCLUSTER_THREADS');
restore = onCleanup(@() setenv('MEXCLUSTER_THREADS', saved));
x = [1; 2; 4; 8; 16; 3];
unsetenv('MEXCLUSTER_THREADS');
plain = robscale(x);

setenv('MEXCLUSTER_THREADS', '2.5');
lastwarn('');
got = robscale(x);
[message, identifier] = lastwarn();
assert(strcmp(identifier, 'mexcluster:badThreadCount'), 'identifier "%s"', identifier);
assert(~isempty(strfind(message, 'MEXCLUSTER_THREADS="2.5" is not a positive whole number')), message);
assert(isequal(got, plain));
lastwarn('');
robscale(x);
[message, identifier] = lastwarn();
assert(isempty(identifier) && isempty(message), 'warned again: %s', message);

setenv('MEXCLUSTER_THREADS', '99999');
lastwarn('');
d = mixdiss(2, 1, [0; 3], -9, 1, 4, 1);
[message, identifier] = lastwarn();
assert(strcmp(identifier, 'mexcluster:threadCountTooLarge'), 'identifier "%s"', identifier);
assert(~isempty(strfind(message, '1024 threads used')), message);
assert(isequal(d, 3));

setenv('MEXCLUSTER_THREADS', '3');
lastwarn('');
assert(isequal(robskew(x), robskew(x)));
[message, identifier] = lastwarn();
assert(isempty(identifier), 'a valid value warned: %s', message);
end
