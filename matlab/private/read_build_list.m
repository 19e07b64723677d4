function modules = read_build_list(cmakelists)
%READ_BUILD_LIST The modules, their sources and per-source options.
%   MODULES = READ_BUILD_LIST(CMAKELISTS) reads the file CMAKELISTS and
%   returns one element a module, in the order of the file, with fields
%     name     the module name
%     sources  cell row of source paths relative to the file's folder,
%              the gateway first
%     options  cell row, one cell array of options a source: the options
%              its mex_source_options(SOURCE OPTION...) lines declare
%   from every add_mex_module(NAME GATEWAY ROUTINE...) line. Comments
%   (# to the end of the line) are skipped; a call may span several lines.

% SPDX-License-Identifier: BSD-3-Clause

text = fileread(cmakelists);
text = regexprep(text, '#[^\n]*', '');
declared = calls(text, 'mex_source_options');
modules = struct('name', {}, 'sources', {}, 'options', {});
for call = calls(text, 'add_mex_module')
  words = call{1};
  sources = words(2:end);
  options = cell(1, numel(sources));
  for s = 1:numel(sources)
    options{s} = {};
    for d = declared
      if strcmp(d{1}{1}, sources{s})
        options{s} = [options{s}, d{1}(2:end)];
      end
    end
  end
  modules(end + 1) = struct('name', words{1}, 'sources', {sources}, 'options', {options}); %#ok<AGROW>
end
end

function found = calls(text, command)
% The words of every call of COMMAND at the start of a line, one cell row each.
bodies = regexp(text, ['^[ \t]*' command '\(([^)]*)\)'], 'tokens', 'lineanchors');
found = cell(1, numel(bodies));
for i = 1:numel(bodies)
  found{i} = regexp(strtrim(bodies{i}{1}), '\s+', 'split');
end
end
