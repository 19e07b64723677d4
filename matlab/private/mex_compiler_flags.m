function [variable, flags, family] = mex_compiler_flags(compiler, options)
%MEX_COMPILER_FLAGS The compile flags build_modules passes to one compiler.
%   [VARIABLE, FLAGS, FAMILY] = MEX_COMPILER_FLAGS(COMPILER) names the mex
%   variable the flags go into (VARIABLE), the flags themselves (FLAGS, one
%   char row) and the compiler family (FAMILY: 'msvc', 'mingw', 'clang' or
%   'gcc') for COMPILER, the name of the compiler mex is set up with: the
%   ShortName or Name of MATLAB's mex.getCompilerConfigurations('C++',
%   'Selected') ('MSVCPP170', 'mingw64-g++', 'Clang++', 'g++', ...) or
%   Octave's mkoctfile('-p', 'CXX') ('g++', 'clang++-14', ...).
%
%     MSVC:                COMPFLAGS  /std:c++17 /fp:precise
%     MinGW, clang, g++:   CXXFLAGS   -std=c++17 -O2 -ffp-contract=off -fno-fast-math
%
%   /fp:precise and -ffp-contract=off keep every multiplication and addition
%   a rounding of its own (no fused multiply-add, no reassociation), so
%   every compiler gives the bits the CMake build gives; -fno-fast-math
%   undoes a -ffast-math that the user's own CXXFLAGS (which come first)
%   may hold, as /fp:precise after them undoes /fp:fast. -O2 is written out
%   because Octave's mex takes CXXFLAGS from the environment in place of
%   its own.
%
%   [...] = MEX_COMPILER_FLAGS(COMPILER, OPTIONS) appends the options that
%   CMakeLists.txt declares for one source (cell array of char rows, from
%   its mex_source_options line) where the compiler takes them. They change
%   speed only, never a result: plain options are GCC's and go to g++ and
%   MinGW only; $<$<CXX_COMPILER_ID:ID>:OPTION> goes to the compilers of ID
%   (GNU, Clang or AppleClang, MSVC); any other generator expression is
%   left out.
%
%   A compiler of none of these families is refused: its default
%   floating-point model may contract or reorder operations.

% SPDX-License-Identifier: BSD-3-Clause

if nargin < 2
  options = {};
end
name = lower(compiler);
if ~isempty(strfind(name, 'msvc')) || ~isempty(strfind(name, 'microsoft')) || ~isempty(strfind(name, 'visual'))
  family = 'msvc';
elseif ~isempty(strfind(name, 'mingw'))
  family = 'mingw';
elseif ~isempty(strfind(name, 'clang'))
  family = 'clang';
elseif ~isempty(regexp(name, '(^|[^a-z])(g\+\+|gcc|gnu)', 'once'))
  family = 'gcc';
else
  error('mexcluster:build_modules:unknownCompiler', ...
        ['build_modules: mex is set up with the compiler ''%s''; expected MSVC, ' ...
         'MinGW, clang or g++ (run mex -setup C++ to choose one)'], compiler);
end

if strcmp(family, 'msvc')
  variable = 'COMPFLAGS';
  flags = '/std:c++17 /fp:precise';
else
  variable = 'CXXFLAGS';
  flags = '-std=c++17 -O2 -ffp-contract=off -fno-fast-math';
end

for i = 1:numel(options)
  option = options{i};
  condition = regexp(option, '^\$<\$<CXX_COMPILER_ID:([^>]*)>:(.*)>$', 'tokens', 'once');
  if ~isempty(condition)
    if any(strcmp(family, families_of(regexp(condition{1}, ',', 'split'))))
      flags = [flags ' ' condition{2}]; %#ok<AGROW>
    end
  elseif strncmp(option, '$<', 2)
    continue;
  elseif any(strcmp(family, {'gcc', 'mingw'}))
    flags = [flags ' ' option]; %#ok<AGROW>
  end
end
end

function families = families_of(ids)
% The compiler families of CMake's compiler ids.
families = {};
for i = 1:numel(ids)
  switch ids{i}
    case 'GNU'
      families = [families, {'gcc', 'mingw'}]; %#ok<AGROW>
    case {'Clang', 'AppleClang'}
      families = [families, {'clang'}]; %#ok<AGROW>
    case 'MSVC'
      families = [families, {'msvc'}]; %#ok<AGROW>
  end
end
end
