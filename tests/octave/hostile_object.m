classdef hostile_object
%HOSTILE_OBJECT A value class with one property, passed to the modules as
%   an input a MEX module cannot read numbers from.

% SPDX-License-Identifier: BSD-3-Clause

  properties
    value = 4;
  end
end
