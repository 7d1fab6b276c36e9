// Writes FILE.br beside each FILE given, brotli at its best (quality 11, as
// text or as a font-less binary), for a server that sends it to a browser
// that accepts br (scripts/serve-web.py, or a static host's precompressed
// files). Node.js's own zlib: nothing to install.
//   node compress.mjs FILE...
import fs from 'node:fs';
import zlib from 'node:zlib';

for (const file of process.argv.slice(2)) {
  const data = fs.readFileSync(file);
  const text = /\.(html|js|webmanifest)$/.test(file);
  const packed = zlib.brotliCompressSync(data, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_MODE]:
        text ? zlib.constants.BROTLI_MODE_TEXT : zlib.constants.BROTLI_MODE_GENERIC,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
    },
  });
  fs.writeFileSync(`${file}.br.new`, packed);
  fs.renameSync(`${file}.br.new`, `${file}.br`);
}
