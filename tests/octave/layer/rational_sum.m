function s = rational_sum(v)
% The sum of the doubles V, exact and then rounded once to nearest with ties
% to even: Python's fractions do the arithmetic, the bits going both ways
% as hexadecimal.

% SPDX-License-Identifier: BSD-3-Clause

bits = cellstr(num2hex(v(:)));
script = ['import struct, sys; from fractions import Fraction; ' ...
          't = sum((Fraction(struct.unpack(''>d'', bytes.fromhex(h))[0]) for h in sys.argv[1:]), Fraction(0)); ' ...
          'print(struct.pack(''>d'', float(t)).hex())'];
file = [tempname() '.txt'];
fid = fopen(file, 'w');
fprintf(fid, '%s\n', bits{:});
fclose(fid);
[status, out] = system(sprintf('/usr/bin/python3 -c "%s" $(cat %s)', script, file));
delete(file);
assert(status == 0, out);
s = hex2num(strtrim(out));
end
