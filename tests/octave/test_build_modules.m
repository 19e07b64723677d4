function test_build_modules()
%TEST_BUILD_MODULES What build_modules passes to each compiler and reads from CMakeLists.txt.

% SPDX-License-Identifier: BSD-3-Clause

matlab = fileparts(which('build_modules'));
root = fileparts(matlab);
old = cd(fullfile(matlab, 'private'));
back = onCleanup(@() cd(old));

% The compiler names MATLAB's mex configurations and Octave's mkoctfile give.
gnu = '-std=c++17 -O2 -ffp-contract=off -fno-fast-math';
cases = {
  'MSVCPP170 Microsoft Visual C++ 2022', 'msvc', 'COMPFLAGS', '/std:c++17 /fp:precise'
  'MSVCPP160 Microsoft Visual C++ 2019', 'msvc', 'COMPFLAGS', '/std:c++17 /fp:precise'
  'mingw64-g++ MinGW64 Compiler (C++)', 'mingw', 'CXXFLAGS', gnu
  'x86_64-w64-mingw32-g++', 'mingw', 'CXXFLAGS', gnu
  'Clang++ Xcode Clang++', 'clang', 'CXXFLAGS', gnu
  'clang++-14', 'clang', 'CXXFLAGS', gnu
  'g++ g++', 'gcc', 'CXXFLAGS', gnu
  'g++', 'gcc', 'CXXFLAGS', gnu
  'x86_64-linux-gnu-g++-12', 'gcc', 'CXXFLAGS', gnu
};
for i = 1:rows(cases)
  [variable, flags, family] = mex_compiler_flags(cases{i, 1});
  assert(strcmp(family, cases{i, 2}), '%s: family %s', cases{i, 1}, family);
  assert(strcmp(variable, cases{i, 3}), '%s: variable %s', cases{i, 1}, variable);
  assert(strcmp(flags, cases{i, 4}), '%s: flags "%s"', cases{i, 1}, flags);
  % no fast-math of our own; the GCC family undoes one the user's flags may hold
  assert(isempty(strfind(flags, '-ffast-math')) && isempty(strfind(flags, '/fp:fast')));
  assert(strcmp(family, 'msvc') || ~isempty(strfind(flags, '-fno-fast-math')));
end
for unknown = {'icpx Intel oneAPI 2024', 'nvc++', ''}
  try
    mex_compiler_flags(unknown{1});
    error('compiler "%s" not refused', unknown{1});
  catch err
    assert(strcmp(err.identifier, 'mexcluster:build_modules:unknownCompiler'), err.message);
  end
end

% Per-source options: plain ones are GCC's; a compiler-id expression picks
% its compilers; any other generator expression goes nowhere.
options = {'-ftree-vectorize', '$<$<CXX_COMPILER_ID:MSVC>:/Oi>', ...
           '$<$<CXX_COMPILER_ID:Clang,AppleClang>:-fvectorize>', '$<$<CONFIG:Release>:-O3>', ...
           '$<$<CXX_COMPILER_ID:GNU>:-fno-math-errno>'};
expected = {
  'g++', [gnu ' -ftree-vectorize -fno-math-errno']
  'mingw64-g++', [gnu ' -ftree-vectorize -fno-math-errno']
  'clang++', [gnu ' -fvectorize']
  'MSVCPP170', '/std:c++17 /fp:precise /Oi'
};
for i = 1:rows(expected)
  [~, flags] = mex_compiler_flags(expected{i, 1}, options);
  assert(strcmp(flags, expected{i, 2}), '%s: flags "%s"', expected{i, 1}, flags);
end

% The build list: comments skipped, indented and multi-line calls read,
% the options of a source gathered from every line that names it.
fixture = [tempname() '.txt'];
fid = fopen(fixture, 'w');
fprintf(fid, '%s\n', ...
        '# add_mex_module(ghost ghost/ghost_gateway.cpp)', ...
        'add_mex_module(alpha a/alpha_gateway.cpp a/one.cpp shared/k.cpp)', ...
        'add_mex_module(beta  b/beta_gateway.cpp   shared/k.cpp)  # trailing note', ...
        'mex_source_options(shared/k.cpp -funroll-loops', ...
        '                   -fno-math-errno)', ...
        '  mex_source_options(a/one.cpp $<$<CXX_COMPILER_ID:GNU>:-ftree-vectorize>)', ...
        'mex_source_options(shared/k.cpp -fpeel-loops)', ...
        '  add_mex_module(gamma g/gamma_gateway.cpp)');
fclose(fid);
list = read_build_list(fixture);
delete(fixture);
assert(isequal({list.name}, {'alpha', 'beta', 'gamma'}));
assert(isequal(list(1).sources, {'a/alpha_gateway.cpp', 'a/one.cpp', 'shared/k.cpp'}));
shared = {'-funroll-loops', '-fno-math-errno', '-fpeel-loops'};
assert(isequal(list(1).options, {{}, {'$<$<CXX_COMPILER_ID:GNU>:-ftree-vectorize>'}, shared}));
assert(isequal(list(2).sources, {'b/beta_gateway.cpp', 'shared/k.cpp'}));
assert(isequal(list(2).options, {{}, shared}));
assert(isequal(list(3).sources, {'g/gamma_gateway.cpp'}) && isequal(list(3).options, {{}}));

% The project's own list: the ten modules, each gateway first and present.
list = read_build_list(fullfile(root, 'CMakeLists.txt'));
assert(isequal(sort({list.name}), sort({'medoidpart', 'medoiddata', 'hiertree', 'fuzzypart', 'fuzzypartexp', 'medoidswap', 'binsplit', 'mixdiss', ...
                                        'nearestmedoid', 'robscale', 'robskew', 'ellipsehull', 'mdsprep', 'pairdist', 'singletree', ...
                                        'nearestdist', 'clustersums'})));
for m = list
  assert(~isempty(regexp(m.sources{1}, '_gateway\.cpp$', 'once')), m.name);
  assert(all(cellfun(@(s) exist(fullfile(root, s), 'file') == 2, m.sources)), m.name);
end

% One module into a fresh folder: the module with its help file beside it,
% and the compile variable left as it was, unset or set (Octave's mex takes
% an empty one in place of its defaults).
clear back;
for before = {'', '-g'}
  outdir = tempname();
  if isempty(before{1})
    unsetenv('CXXFLAGS');
  else
    setenv('CXXFLAGS', before{1});
  end
  assert(isequal(build_modules(outdir, 'binsplit'), {'binsplit'}));
  [~, listed] = system('env');
  if isempty(before{1})
    assert(isempty(regexp(listed, '^CXXFLAGS=', 'once', 'lineanchors')), 'CXXFLAGS left set');
  else
    assert(strcmp(getenv('CXXFLAGS'), before{1}), 'CXXFLAGS changed to "%s"', getenv('CXXFLAGS'));
  end
  made = dir(outdir);
  assert(isequal(sort({made(~[made.isdir]).name}), {'binsplit.m', ['binsplit.' mexext()]}));
  confirm_recursive_rmdir(false, 'local');
  rmdir(outdir, 's');
end
unsetenv('CXXFLAGS');

% A name that is not a module is refused before anything is compiled.
try
  build_modules(tempname(), {'medoidpart', 'medoidprt'});
  error('unknown module not refused');
catch err
  assert(strcmp(err.identifier, 'mexcluster:build_modules:unknownModule'), err.message);
  assert(~isempty(strfind(err.message, 'medoidprt')));
end
end
