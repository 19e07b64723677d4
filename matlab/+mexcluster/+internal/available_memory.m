function bytes = available_memory()
%AVAILABLE_MEMORY The memory the machine has free for a new array, in bytes, or NaN.
%   BYTES = mexcluster.internal.available_memory() reads the memory that
%   can be had now without swapping: on Linux (MATLAB and Octave alike)
%   the MemAvailable line of /proc/meminfo (kB, times 1024); elsewhere the
%   host's memory function where it answers (MATLAB on Windows, Octave on
%   systems it supports): its PhysicalMemory.Available. Where neither
%   answers (MATLAB on macOS, say), BYTES is NaN: unknown.

% SPDX-License-Identifier: BSD-3-Clause

bytes = meminfo_available();
if ~isnan(bytes)
  return;
end
try
  [~, system] = memory();
  value = double(system.PhysicalMemory.Available);
  if isscalar(value) && isfinite(value) && value >= 0
    bytes = value;
  end
catch
  bytes = NaN;
end
end

function bytes = meminfo_available()
% MemAvailable of /proc/meminfo in bytes, or NaN where the file or the
% line is missing.
bytes = NaN;
fid = fopen('/proc/meminfo', 'r');
if fid < 0
  return;
end
text = fread(fid, Inf, 'char=>char')';
fclose(fid);
found = regexp(text, 'MemAvailable:\s*(\d+)\s*kB', 'tokens', 'once');
if ~isempty(found)
  bytes = 1024 * str2double(found{1});
end
end
