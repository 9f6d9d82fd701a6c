// Writes tests/core/data/number_text_vectors.json: what ECMAScript's own Number conversions give
// for a set of awkward values. Run with: node scripts/number_text_vectors.js > tests/core/data/number_text_vectors.json
'use strict';

const values = [
  0, -0, 1, -1, 0.5, -0.5, 1.5, 2.5, -2.5, 0.125, -0.125, 0.375, 1.005, 1.45, 8.345, 10.235,
  1.0000000000000002, 0.1, 0.2, 0.3, 0.1 + 0.2, 1 / 3, 2 / 3, -1 / 3, 123.456, -123.456,
  999.9995, 9.9999999, 0.0005, 0.00049999999999999999, 0.00000123, 1e-7, 1.5e-7, -1.5e-7, 1e-6,
  123e-20, 5e-324, -5e-324, 2.2250738585072014e-308, 1e-300, 0.000001, 0.0000001,
  1e20, 1e21, -1e21, 1.5e21, 123456789012345680000, 999999999999999900000, 1e100,
  1.7976931348623157e308, -1.7976931348623157e308, 25, 32, 55, 180, 189.99999999999997,
  314.1592653589793, 9.259259259259259, 7200.000000000001, 4.2122, 2.9668, 50.788,
  1000000000000005, 1000000000000000.5, 123456789012345.6, 0.000001234567890123455,
  4.35, 4.45, 0.045, 1234.5678, -0.0001, -0.00001, 2 ** 53, 2 ** 53 + 2, 12345678.9,
  0.1 * 3, 100 / 3, 1e15, 1e16, 1e-5, 3e-7, 0.5e-6, 17.5, -17.5, 0.05, 0.15, 0.25, 0.35,
  6894.757293168, 0.0000630901964, 0.5932764212577829, 0.00488242763638305,
];

// Random doubles of many magnitudes, from a fixed seed so the fixture is stable.
let seed = 12345;
function random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}
for (let i = 0; i < 200; i++) {
  const exponent = Math.floor(random() * 60) - 30;
  const sign = random() < 0.3 ? -1 : 1;
  values.push(sign * random() * Math.pow(10, exponent));
}

const vectors = values.map((x) => {
  const fixed = [];
  for (let d = 0; d <= 12; d++) fixed.push(x.toFixed(d));
  const precision = [1, 2, 6, 15, 17, 21].map((p) => [p, x.toPrecision(p)]);
  return { value: Object.is(x, -0) ? '-0' : String(x), bits: bitsOf(x), string: String(x), fixed, precision };
});

function bitsOf(x) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, x);
  return view.getBigUint64(0).toString(16).padStart(16, '0');
}

// One vector a line keeps the fixture readable in a diff.
process.stdout.write('{"node":' + JSON.stringify(process.version) + ',"vectors":[\n' +
  vectors.map((v) => JSON.stringify(v)).join(',\n') + '\n]}\n');
