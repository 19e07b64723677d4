function built = build_modules(outdir, names)
%BUILD_MODULES Compile the library's modules with this host's mex command.
%   BUILD_MODULES compiles every module of the library into the folder of
%   this script, with the mex command of the running host (GNU Octave or
%   MATLAB), using that host's own headers.
%
%   BUILD_MODULES(OUTDIR) writes the compiled modules into OUTDIR, which is
%   created when missing. Add OUTDIR to the path to call them.
%
%   BUILD_MODULES(OUTDIR, NAMES) compiles only the modules named in the
%   cell array NAMES, for example {'medoidpart', 'hiertree'}.
%
%   BUILT = BUILD_MODULES(...) returns the names of the compiled modules.
%
%   The module list and each module's sources are read from CMakeLists.txt
%   at the top of the checkout, so a fresh checkout builds as it is. Every
%   module is compiled as C++17 with -ffp-contract=off, which keeps the
%   floating-point results identical to those of the CMake build.
%
%   See also MEDOIDPART, HIERTREE, FUZZYPART, BINSPLIT, MIXDISS, ROBSCALE,
%   ROBSKEW, ELLIPSEHULL, MDSPREP.

% SPDX-License-Identifier: BSD-3-Clause

here = fileparts(mfilename('fullpath'));
root = fileparts(here);
if nargin < 1 || isempty(outdir)
  outdir = here;
end
if nargin < 2
  names = {};
end
if ~exist(outdir, 'dir')
  mkdir(outdir);
end

modules = read_module_list(fullfile(root, 'CMakeLists.txt'));
common = {fullfile(root, 'common', 'gateway.cpp')};
is_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
flags = '-std=c++17 -O2 -ffp-contract=off';

built = {};
for m = 1:numel(modules)
  name = modules(m).name;
  if ~isempty(names) && ~any(strcmp(names, name))
    continue;
  end
  sources = cellfun(@(s) fullfile(root, s), modules(m).sources, 'UniformOutput', false);
  if ~exist(sources{1}, 'file')
    continue;  % not in this checkout yet
  end
  args = [sources, common, {['-I' root]}];
  if is_octave
    old = getenv('CXXFLAGS');
    setenv('CXXFLAGS', [old ' ' flags]);
    cleanup = onCleanup(@() setenv('CXXFLAGS', old));
    mex('-o', fullfile(outdir, [name '.' mexext()]), args{:});
    clear cleanup;
  else
    mex('-outdir', outdir, '-output', name, ['CXXFLAGS=$CXXFLAGS ' flags], args{:});
  end
  built{end + 1} = name; %#ok<AGROW>
end
end

function modules = read_module_list(cmakelists)
% Each add_mex_module(NAME GATEWAY ROUTINES...) line names a module.
text = fileread(cmakelists);
lines = regexp(text, '^add_mex_module\(([^)]*)\)', 'tokens', 'lineanchors');
modules = struct('name', {}, 'sources', {});
for i = 1:numel(lines)
  words = regexp(strtrim(lines{i}{1}), '\s+', 'split');
  modules(end + 1) = struct('name', words{1}, 'sources', {words(2:end)}); %#ok<AGROW>
end
end
