function yes = ismissing(s)
%ISMISSING True for the missing string stand-in.

% SPDX-License-Identifier: BSD-3-Clause

yes = s.missing;
end
