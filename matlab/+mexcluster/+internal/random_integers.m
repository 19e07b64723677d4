function t = random_integers(seed, first, count)
%RANDOM_INTEGERS Numbers FIRST..FIRST+COUNT-1 of the library's own random stream.
%   T = mexcluster.internal.random_integers(SEED, FIRST, COUNT) returns a
%   COUNT-by-1 column of whole numbers in 0..2^53-1: the top 53 bits of
%   outputs FIRST, FIRST+1, ... of the splitmix64 generator (Steele, Lea
%   and Flood, 2014) started from the 64-bit state SEED (a whole number in
%   0..2^53-1). Output i is the mix of the state SEED + i*G mod 2^64, with
%   G = 0x9E3779B97F4A7C15:
%     z = state; z = (z xor (z >> 30)) * 0xBF58476D1CE4E5B9;
%     z = (z xor (z >> 27)) * 0x94D049BB133111EB; z = z xor (z >> 31)
%   (products mod 2^64). Every 64-bit number is held as four 16-bit limbs
%   in doubles, so that each product and sum is exact and MATLAB and
%   Octave give the same numbers; nothing depends on the host's rand.
%   The first outputs for SEED 0 are 0xE220A8397B1DCDAF, 0x6E789E6AA1B965F4.

% SPDX-License-Identifier: BSD-3-Clause

index = (first:first + count - 1)';
state = add_limbs(multiply_limbs(limbs(index), hex_limbs('9E3779B97F4A7C15')), limbs(seed));
z = multiply_limbs(bitxor(state, shift_right(state, 30)), hex_limbs('BF58476D1CE4E5B9'));
z = multiply_limbs(bitxor(z, shift_right(z, 27)), hex_limbs('94D049BB133111EB'));
z = bitxor(z, shift_right(z, 31));
t = z(:, 1) * 2^37 + z(:, 2) * 2^21 + z(:, 3) * 2^5 + floor(z(:, 4) / 2^11);
end

function L = limbs(x)
% Whole numbers below 2^53 as rows of limbs, most significant first.
x = x(:);
L = [floor(x / 2^48), mod(floor(x / 2^32), 2^16), mod(floor(x / 2^16), 2^16), mod(x, 2^16)];
end

function L = hex_limbs(h)
L = [hex2dec(h(1:4)), hex2dec(h(5:8)), hex2dec(h(9:12)), hex2dec(h(13:16))];
end

function C = multiply_limbs(A, B)
% A times B mod 2^64, row by row (B one row or as many as A). Each
% product of two limbs is below 2^32 and each column sum below 2^35.
a = A(:, [4 3 2 1]);
b = B(:, [4 3 2 1]);
c = zeros(size(a, 1), 4);
c(:, 1) = a(:, 1) .* b(:, 1);
c(:, 2) = a(:, 1) .* b(:, 2) + a(:, 2) .* b(:, 1);
c(:, 3) = a(:, 1) .* b(:, 3) + a(:, 2) .* b(:, 2) + a(:, 3) .* b(:, 1);
c(:, 4) = a(:, 1) .* b(:, 4) + a(:, 2) .* b(:, 3) + a(:, 3) .* b(:, 2) + a(:, 4) .* b(:, 1);
C = carry(c);
end

function C = add_limbs(A, B)
C = carry(A(:, [4 3 2 1]) + B(:, [4 3 2 1]));
end

function C = carry(c)
% Column sums, least significant first, carried into 16-bit limbs mod
% 2^64 and returned most significant first.
for j = 1:3
  c(:, j + 1) = c(:, j + 1) + floor(c(:, j) / 2^16);
  c(:, j) = mod(c(:, j), 2^16);
end
c(:, 4) = mod(c(:, 4), 2^16);
C = c(:, [4 3 2 1]);
end

function S = shift_right(L, s)
% The numbers shifted right by s bits (0 < s < 64).
q = floor(s / 16);
r = s - 16 * q;
T = [zeros(size(L, 1), q), L(:, 1:4 - q)];
if r == 0
  S = T;
else
  higher = [zeros(size(L, 1), 1), T(:, 1:3)];
  S = floor(T / 2^r) + mod(higher, 2^r) * 2^(16 - r);
end
end
