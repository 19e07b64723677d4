function prep = prepare_mixed_variables(X, types)
%PREPARE_MIXED_VARIABLES Scaled data and variable codes for Gower dissimilarities.
%   PREP = mexcluster.prepare_mixed_variables(X, TYPES) turns an n-by-p data
%   matrix with NaN for missing values, and a type for each variable, into
%   the inputs of a mixed-mode call of the mixdiss module, so that the
%   module computes the general dissimilarity coefficient of Gower (1971):
%   the mean, over the variables usable for a pair of objects, of
%   per-variable dissimilarities in [0, 1]:
%     numeric      |x_i - x_j| / R, R the range (max - min) of the
%                  variable's non-missing values; a variable of range 0
%                  contributes 0. The module forms |x_i/R - x_j/R| from the
%                  scaled column, which may differ from |x_i - x_j|/R in the
%                  last bit.
%     ordinal      replaced by its ranks r among the non-missing values
%                  (tied values get the mean of their places), scaled
%                  to (r - 1)/(max r - 1) (0 for a single value), then
%                  numeric as above (Kaufman and Rousseeuw, 1990;
%                  Podani, 1999).
%     nominal      0 when the two values are equal, 1 otherwise.
%     symmetric    binary (0/1): as nominal, so 0-0 and 1-1 both agree.
%     asymmetric   binary (0/1): 0-1 counts 1, 1-1 counts 0 and a 0-0 pair
%                  is not counted at all (not usable for that pair).
%   A variable is usable for a pair when neither value is missing.
%
%   Inputs
%     X      real numeric (or logical) n-by-p matrix, objects in rows; NaN
%            marks a missing value. Other values must be finite; binary
%            variables must hold only 0, 1 and NaN.
%     TYPES  a cell array of p names, or one name for every variable:
%            'numeric', 'ordinal', 'nominal', 'symmetric' (binary),
%            'asymmetric' (binary). Case does not matter.
%
%   Output, a struct with the fields
%     data           n-by-p double: numeric columns (and the scaled ranks
%                    of ordinal ones) divided by their range
%                    (unchanged when the range is 0 or undefined), each NaN
%                    replaced by its column's missing code.
%     missing_code   1-by-p: per column, a value the column does not hold:
%                    -1 for binary columns and columns without values,
%                    otherwise one less than the smallest value (-Inf when
%                    subtracting 1 changes nothing).
%     missing_flag   1-by-p: 1 for a column without missing values, -1 for a
%                    column with missing values (the module then compares
%                    each value with the code).
%     variable_type  1-by-p module codes: 3 numeric and ordinal, 2 nominal and
%                    symmetric binary, 1 asymmetric binary. Numeric is 3,
%                    not 4, so that the module always runs its mixed mode.
%     range          1-by-p: R of each numeric column (of the scaled
%                    ranks for an ordinal one), NaN for the others
%                    (and for a numeric column without values); Inf for
%                    a range beyond the double range, where the column is
%                    divided by it all the same (its halves by the halved
%                    range): [-realmax; realmax; 0] becomes [-0.5; 0.5; 0].
%     types          1-by-p cellstr of the type names, in lower case.
%
%   References: J. C. Gower (1971), A general coefficient of similarity
%   and some of its properties, Biometrics 27(4), 857-871. L. Kaufman and
%   P. J. Rousseeuw (1990), Finding Groups in Data, Wiley, New York.
%   J. Podani (1999), Extending Gower's general coefficient of similarity
%   to ordinal characters, Taxon 48(2), 331-340.
%
%   Errors (identifier mexcluster:prepare_mixed_variables:REASON)
%     badData   X is not a real numeric matrix.
%     notFinite X holds Inf.
%     badTypes  TYPES is not one name or a cell array of p names, or a name
%               is not one of the five.
%     notBinary a binary variable holds a value other than 0, 1 and NaN.
%     inexactConversion  X is int64 or uint64 with values beyond 2^53 in
%               magnitude, which a double cannot all hold.
%
%   Example
%     X = [1 0 2.5; 0 NaN 3.0; 1 1 0.5];
%     prep = mexcluster.prepare_mixed_variables(X, {'asymmetric', 'nominal', 'numeric'});
%     d = mixdiss(3, 3, prep.data, prep.missing_code, prep.missing_flag, ...
%                 prep.variable_type, 1)
%     % (2,1), (3,1), (3,2) in the module's order
%
%   See also mexcluster.mixed_dissimilarities, mixdiss.

% SPDX-License-Identifier: BSD-3-Clause

prep = mexcluster.internal.mixed_variables('prepare_mixed_variables', X, types);
end
