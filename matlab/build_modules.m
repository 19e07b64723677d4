function built = build_modules(outdir, names)
%BUILD_MODULES Compile the library's modules with this host's mex command.
%   BUILD_MODULES compiles every module of the library into the folder of
%   this script, with the mex command of the running host (GNU Octave or
%   MATLAB), using that host's own headers. With this folder on the path,
%   every module, its help and the analysis layer (+mexcluster) are then
%   ready to use.
%
%   BUILD_MODULES(OUTDIR) writes the compiled modules into OUTDIR, which is
%   created when missing, with each module's help file beside it, so that
%   with OUTDIR on the path HELP NAME shows the help and NAME(...) calls the
%   module, whatever else is on the path.
%
%   BUILD_MODULES(OUTDIR, NAMES) compiles only the modules named in the
%   cell array NAMES, for example {'medoidpart', 'hiertree'}, or the one
%   named by the char row NAMES; a name that is not a module is refused.
%
%   BUILT = BUILD_MODULES(...) returns the names of the compiled modules.
%
%   One line a module says what is being compiled. The module list, each
%   module's sources and the options some sources take are read from
%   CMakeLists.txt at the top of the checkout (the add_mex_module and
%   mex_source_options lines), so a fresh checkout builds as it is. Each
%   source is compiled on its own, then each module is linked.
%
%   The flags follow the compiler mex is set up with (MATLAB: mex -setup
%   C++; Octave: the CXX of mkoctfile, or the CXX environment variable):
%     MSVC (Windows)                    COMPFLAGS  /std:c++17 /fp:precise
%     MinGW (Windows), clang (macOS),   CXXFLAGS   -std=c++17 -O2
%       g++ (Linux)                                -ffp-contract=off -fno-fast-math
%   MATLAB appends them to the configuration's own flags; Octave's mex
%   takes CXXFLAGS from the environment in place of its defaults, hence the
%   -O2; -fno-fast-math and /fp:precise come after any flags of the user's
%   own and undo a fast-math there. These keep every floating-point
%   operation a rounding of its own (no fused multiply-add, no
%   reordering), as in the CMake build, so the
%   results are the same bits on every platform. The per-source options of
%   CMakeLists.txt change speed only and go only to the compilers they are
%   written for (plain ones to g++ and MinGW). A compiler of any other
%   family is refused: its default floating-point model may reorder
%   operations.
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
elseif ischar(names)
  names = {names};
end
modules = read_build_list(fullfile(root, 'CMakeLists.txt'));
unknown = setdiff(names, {modules.name});
if ~isempty(unknown)
  error('mexcluster:build_modules:unknownModule', ...
        'build_modules: ''%s'' is not a module; the modules are %s', unknown{1}, strjoin({modules.name}, ', '));
end
if ~isempty(names)
  modules = modules(ismember({modules.name}, names));
end
if ~exist(outdir, 'dir')
  mkdir(outdir);
end
outdir = absolute_folder(outdir);

is_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
compiler = configured_compiler(is_octave);
common = 'common/gateway.cpp';

objdir = tempname();
mkdir(objdir);
cleanup = onCleanup(@() remove_folder(objdir));
objects = struct('source', {}, 'file', {});

built = {};
for m = 1:numel(modules)
  name = modules(m).name;
  fprintf('build_modules: compiling %s (%d of %d)\n', name, m, numel(modules));
  % The routines and the shared gateway helpers are compiled once each; the
  % gateway is compiled in the call that links the module, so that mex
  % links it as C++ (MATLAB picks the linker by the sources it is given).
  sources = [modules(m).sources(2:end), {common}];
  options = [modules(m).options(2:end), {{}}];
  files = cell(1, numel(sources));
  for s = 1:numel(sources)
    known = find(strcmp({objects.source}, sources{s}), 1);
    if isempty(known)
      [variable, flags] = mex_compiler_flags(compiler, options{s});
      file = compile_source(is_octave, root, sources{s}, variable, flags, ...
                            fullfile(objdir, sprintf('s%d', numel(objects) + 1)));
      objects(end + 1) = struct('source', sources{s}, 'file', file); %#ok<AGROW>
    else
      file = objects(known).file;
    end
    files{s} = file;
  end
  [variable, flags] = mex_compiler_flags(compiler, modules(m).options{1});
  gateway = {fullfile(root, modules(m).sources{1}), ['-I' root]};
  if is_octave
    run_mex(is_octave, variable, flags, [{'-o', fullfile(outdir, [name '.' mexext()])}, gateway, files]);
  else
    run_mex(is_octave, variable, flags, [{'-outdir', outdir, '-output', name}, gateway, files]);
  end
  help_file = fullfile(here, [name '.m']);
  if exist(help_file, 'file') && ~strcmp(outdir, absolute_folder(here))
    copyfile(help_file, outdir);
  end
  built{end + 1} = name; %#ok<AGROW>
end
end

function compiler = configured_compiler(is_octave)
% The name of the C++ compiler this host's mex uses.
if is_octave
  [compiler, status] = mkoctfile('-p', 'CXX');
  if status ~= 0
    error('mexcluster:build_modules:noCompiler', 'build_modules: mkoctfile names no C++ compiler');
  end
  compiler = strtrim(compiler);
else
  config = mex.getCompilerConfigurations('C++', 'Selected');
  if isempty(config)
    error('mexcluster:build_modules:noCompiler', ...
          'build_modules: mex has no C++ compiler set up; run mex -setup C++ first');
  end
  compiler = [config(1).ShortName ' ' config(1).Name];
end
end

function file = compile_source(is_octave, root, source, variable, flags, folder)
% Compiles one source into FOLDER and returns the object file's path.
mkdir(folder);
path = fullfile(root, source);
if is_octave
  [~, base] = fileparts(source);
  file = fullfile(folder, [base '.o']);
  run_mex(is_octave, variable, flags, {'-c', path, ['-I' root], '-o', file});
else
  run_mex(is_octave, variable, flags, {'-c', path, ['-I' root], '-outdir', folder});
  made = dir(folder);
  made = made(~[made.isdir]);
  file = fullfile(folder, made(1).name);
end
end

function run_mex(is_octave, variable, flags, args)
% Calls mex with ARGS and FLAGS added to the compile variable VARIABLE:
% Octave's mex reads it from the environment, MATLAB's from its arguments.
if is_octave
  old = getenv(variable);
  setenv(variable, strtrim([old ' ' flags]));
  if isempty(old)
    restore = onCleanup(@() unsetenv(variable));  % an empty value would replace mex's defaults
  else
    restore = onCleanup(@() setenv(variable, old));
  end
  mex(args{:});
else
  mex('-silent', [variable '=$' variable ' ' flags], args{:});
end
end

function folder = absolute_folder(folder)
% FOLDER as an absolute path, as the host spells it. Octave's is found
% without changing folder: on every change Octave re-reads the relative
% folders on its path (addpath matlab) and warns about each one that is
% not found from the new folder.
if exist('OCTAVE_VERSION', 'builtin') ~= 0
  [folder, status, message] = canonicalize_file_name(folder);
  if status ~= 0
    error('mexcluster:build_modules:folder', 'build_modules: %s', message);
  end
else
  old = cd(folder);
  folder = pwd();
  cd(old);
end
end

function remove_folder(folder)
% Deletes FOLDER and what it holds, without the question Octave asks.
if exist(folder, 'dir')
  if exist('OCTAVE_VERSION', 'builtin') ~= 0
    confirm_recursive_rmdir(false, 'local');
  end
  rmdir(folder, 's');
end
end
