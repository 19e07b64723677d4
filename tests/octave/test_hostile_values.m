function test_hostile_values()
%TEST_HOSTILE_VALUES Every Octave value in every input position of every
%   module. A value that holds no numbers (function handles, objects of
%   every kind, structs, cells, text) and a sparse one must be refused with
%   the module's own message; a full numeric one may be refused or computed
%   with, but never answered with an error of the host's. Each call is printed before it is
%   made, so that a call that takes the session down is named in the log.

% SPDX-License-Identifier: BSD-3-Clause

valid = {
  'medoidpart',  {4, 2, [0; 1; 1; 5; 2; 6; 6]}, 9
  'medoidswap',  {4, 2, [0; 1; 1; 5; 2; 6; 6], [2 3]}, 9
  'medoiddata',  {4, 2, [0 0; 1 0; 5 5; 6 5], [-9 -9], [1 1], [4 4], 1}, 8
  'hiertree',    {3, [0; 1; 4; 2], 1, 1}, 5
  'fuzzypart',   {4, 2, [0; 1; 1; 5; 2; 6; 6]}, 5
  'fuzzypartexp', {4, 2, [0; 1; 1; 5; 2; 6; 6], 1.5}, 5
  'binsplit',    {3, 2, [0 1 1; 1 0 1]}, 3
  'mixdiss',     {2, 2, [0 0; 3 4], [-9 -9], [1 1], [4 4], 1}, 1
  'singletree',  {3, 2, [0 0; 3 4; 3 0], [-9 -9], [1 1], [4 4], 1}, 4
  'clustersums', {4, 2, [0 0; 1 0; 5 5; 6 5], [-9 -9], [1 1], [4 4], 1, [1 1 2 2]}, 2
  'nearestmedoid', {[0 0; 3 4; 6 8], [1 3], [-9 -9], [1 1], [4 4], 1}, 4
  'robscale',    {[1; 2; 3; 4]}, 1
  'robskew',     {[1; 2; 3; 4; 10]}, 1
  'ellipsehull', {[0 1; 0 3]}, 3
  'mdsprep',     {[0 1; 1 0], 2, 0}, 1
  'pairdist',    {[0 0; 3 4; 6 1], 5, 3}, 1
  'nearestdist', {[0 0; 3 4; 6 1], [3 4; 0 0], 5, 3}, 5
};

warning('off', 'all');  % inline is obsolete
[values, names, mayBeAccepted] = hostile_values();
% The modules' own refusals: every text of their message table.
here = fileparts(mfilename('fullpath'));
table = regexp(fileread(fullfile(here, '..', '..', 'common', 'messages.hpp')), '"([^"\n]*)"\)', 'tokens');
own = cellfun(@(t) t{1}, table, 'UniformOutput', false);
assert(numel(own) > 50, 'message table not read');
calls = 0;
for m = 1:rows(valid)
  module = valid{m, 1};
  args = valid{m, 2};
  nout = valid{m, 3};
  f = str2func(module);  % feval would dispatch on the class of input 1
  prefix = [module ': '];
  for position = 1:numel(args)
    for v = 1:numel(values)
      call = args;
      call{position} = values{v};
      fprintf('%s, input %d: %s\n', module, position, names{v});
      fflush(stdout);
      refused = false;
      try
        out = cell(1, nout);
        [out{:}] = f(call{:}); %#ok<NASGU>
      catch err
        refused = true;
        text = err.message;
        assert(strncmp(text, prefix, numel(prefix)) && any(strcmp(text(numel(prefix) + 1:end), own)), ...
               '%s, input %d, %s: not the module''s refusal: "%s"', module, position, names{v}, err.message);
      end
      assert(refused || mayBeAccepted(v), '%s, input %d, %s: not refused', module, position, names{v});
      calls = calls + 1;
    end
  end
end
fprintf('%d calls, none took the session down\n', calls);
end

function [values, names, mayBeAccepted] = hostile_values()
% Each value with its name and whether a module may compute with it (full
% numbers, in some positions).
list = {
  @sin, '@sin', false
  @(x) x, '@(x) x', false
  containers.Map(), 'containers.Map()', false
  containers.Map({'a'}, {1}), 'containers.Map({''a''}, {1})', false
  inputParser(), 'inputParser()', false
  onCleanup(@() 1), 'onCleanup(@() 1)', false
  inline('x'), 'inline(''x'')', false
  hostile_object(), 'a classdef object', false
  struct('a', {1, 2}), 'struct array', false
  struct('a', 4), 'struct', false
  struct([]), 'struct([])', false
  {4}, '{4}', false
  {}, '{}', false
  'ab', '''ab''', false
  '', '''''', false
  int64(1):int64(3), 'int64(1):int64(3)', true
  intmax('int64'), 'intmax(''int64'')', true
  intmin('int64'), 'intmin(''int64'')', true
  intmax('uint64'), 'intmax(''uint64'')', true
  int8(-3), 'int8(-3)', true
  single(2.5), 'single(2.5)', true
  true(2, 2), 'true(2, 2)', true
  sparse([0 4]), 'sparse([0 4])', false
  sparse(4), 'sparse(4)', false
  sparse(true), 'sparse(true)', false
  sparse(complex(1, 2)), 'sparse(complex(1, 2))', false
  complex(1, 0), 'complex(1, 0)', true
  1:5, '1:5', true
  zeros(2, 2, 2), 'zeros(2, 2, 2)', true
  zeros(0, 3), 'zeros(0, 3)', true
  [], '[]', true
  NaN, 'NaN', true
  -Inf, '-Inf', true
  1e300, '1e300', true
};
values = list(:, 1)';
names = list(:, 2)';
mayBeAccepted = [list{:, 3}];
end
