function test_plain_language()
% Every .m file under matlab/ is plain MATLAB language, which MATLAB and
% Octave both run, and the layer calls no toolbox function: no # comments, !, !=, double-quoted strings, ++, +=
% (or -=, *=, /=), endfunction, endif and the other Octave-only block
% ends, unwind_protect, or printf( (fprintf is the common name). Comments
% and the contents of single-quoted strings are not code and are skipped.

% SPDX-License-Identifier: BSD-3-Clause

% The scanner finds what it must and nothing in comments or strings.
flagged = {'x = 1; # note', 'if x != 2', 'if !x', 's = "text";', 'i++;', 'i += 1;', 'endfunction', ...
           '  endif', 'end_try_catch', 'printf(''%d'', 1);', 'y = x'' # transposed, then a comment'};
for t = 1:numel(flagged)
  assert(~isempty(octave_only(flagged(t))), sprintf('not flagged: %s', flagged{t}));
end
clean = {'% a comment with # and ! and "quotes" and endif', 's = ''a # b ! c "d"'';', ...
         'fprintf(''%s\n'', x);', 'y = x'' + z'';', 'y = [x'' ''don''''t'']; % it''s fine', ...
         'a = b ~= c; % x += 1', 'z = x.'';', 'sprintf(''%d'', 1)', 'c = {''a'', ''b''};'};
for t = 1:numel(clean)
  assert(isempty(octave_only(clean(t))), sprintf('flagged: %s', clean{t}));
end

root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
files = m_files(fullfile(root, 'matlab'));
assert(numel(files) > 10, 'the scan found the layer files');
problems = {};
for f = 1:numel(files)
  text = fileread(files{f});
  lines = regexp(text, '\r?\n', 'split');
  hits = octave_only(lines);
  for h = 1:numel(hits)
    problems{end + 1} = sprintf('%s:%d: %s', files{f}, hits(h), strtrim(lines{hits(h)}));
  end
end
assert(isempty(problems), sprintf('Octave-only syntax:\n%s', strjoin(problems, '\n')));

% The layer calls no toolbox function (MATLAB's Statistics Toolbox holds
% pdist, quantile and the rest; in Octave some of them are core functions,
% so a call would pass here and fail there).
assert(~isempty(toolbox_calls({'q = quantile(x, 0.5);'})) && ~isempty(toolbox_calls({'d = pdist (X);'})));
assert(isempty(toolbox_calls({'c = t.cluster(1); % quantile(x)', 's = ''pdist(X)'';', 'cluster_plot(x);'})));
layer = m_files(fullfile(root, 'matlab', '+mexcluster'));
for f = 1:numel(layer)
  lines = regexp(fileread(layer{f}), '\r?\n', 'split');
  hits = toolbox_calls(lines);
  for h = 1:numel(hits)
    problems{end + 1} = sprintf('%s:%d: %s', layer{f}, hits(h), strtrim(lines{hits(h)}));
  end
end
assert(isempty(problems), sprintf('toolbox calls in the layer:\n%s', strjoin(problems, '\n')));
end

function hits = toolbox_calls(lines)
% Line numbers of LINES whose code calls a function of a statistics
% toolbox.
names = 'pdist|pdist2|squareform|linkage|cluster|cophenet|dendrogram|silhouette|kmedoids|kmeans|cmdscale|quantile|prctile|iqr|mad|nanmean|nanmedian|nanstd|nanmax|nanmin|zscore|boxplot|normpdf|normcdf|norminv|tabulate|grp2idx|skewness|kurtosis|gscatter|mahal';
hits = [];
for k = 1:numel(lines)
  if ~isempty(regexp(code_part(lines{k}), ['(?<![A-Za-z_0-9.])(' names ')\s*\('], 'once'))
    hits(end + 1) = k;
  end
end
end

function hits = octave_only(lines)
% Line numbers of LINES whose code (outside comments and strings) uses
% Octave-only syntax.
hits = [];
inBlock = false;
for k = 1:numel(lines)
  line = lines{k};
  trimmed = strtrim(line);
  if strcmp(trimmed, '%{')
    inBlock = true;
    continue;
  elseif inBlock
    inBlock = ~strcmp(trimmed, '%}');
    continue;
  end
  code = code_part(line);
  if ~isempty(regexp(code, '[#!"]|\+\+|--|[-+*/]=|(?<![A-Za-z_0-9])(endfunction|endif|endwhile|endfor|endswitch|end_try_catch|end_unwind_protect|unwind_protect)(?![A-Za-z_0-9])|(?<![A-Za-z_0-9])printf\s*\(', 'once'))
    hits(end + 1) = k;
  end
end
end

function code = code_part(line)
% LINE without its comment and with the contents of single-quoted strings
% blanked; a quote right after a name, a closing bracket, a dot or another
% quote is the transpose.
code = line;
inString = false;
k = 1;
while k <= numel(code)
  ch = code(k);
  if inString
    if ch == ''''
      if k < numel(code) && code(k + 1) == ''''
        code(k:k + 1) = '  ';
        k = k + 2;
        continue;
      end
      inString = false;
    else
      code(k) = ' ';
    end
  elseif ch == '%'
    code = code(1:k - 1);
    return;
  elseif ch == '.' && k + 2 <= numel(code) && strcmp(code(k:k + 2), '...')
    code = code(1:k - 1);
    return;
  elseif ch == ''''
    if k == 1 || isempty(regexp(code(k - 1), '[A-Za-z0-9_)\]}''.]', 'once'))
      inString = true;
    end
  end
  k = k + 1;
end
end

function files = m_files(folder)
% Every .m file below FOLDER.
files = {};
entries = dir(folder);
for e = 1:numel(entries)
  name = entries(e).name;
  if name(1) == '.'
    continue;
  end
  path = fullfile(folder, name);
  if entries(e).isdir
    files = [files, m_files(path)];
  elseif numel(name) > 2 && strcmp(name(end - 1:end), '.m')
    files{end + 1} = path;
  end
end
end
