// The same rounds as regex_bench (C++) in node: for each of the harvester's two patterns,
// compile, find every match and take the wanted group, over the page file that
// `regex_bench --write FILE` produced. Rounds alternate between the page and the page with
// one blank appended, as on the C++ side.
//
//   node regex_bench.js FILE [LOOPS] [--decode]
//
// By default the page's bytes are read once as latin1, one character per byte (the groups
// then have the same byte lengths as on the C++ side). With --decode every round decodes
// the page from GB18030, the work the C++ side does when it converts the page to UTF-16.
'use strict';
const fs = require('fs');

const args = process.argv.slice(2);
const decode = args.includes('--decode');
const [file, loopsArg] = args.filter((a) => a !== '--decode');
const loops = loopsArg ? Number(loopsArg) : 20;
const bytes = fs.readFileSync(file);
const pageBytes = [bytes, Buffer.concat([bytes, Buffer.from(' ')])];
const latin1Pages = pageBytes.map((b) => b.toString('latin1'));
const decoder = new TextDecoder('gb18030');
const patterns = [
  ['<td align="center" valign="bottom">\r\n\t<a href="(.*?)" target', 1],
  ['writebcmt(.*?),"(.*?)profile",', 2],
];

let matches = 0;
let groupChars = 0;
const start = process.hrtime.bigint();
const cpuStart = process.cpuUsage();
for (let i = 0; i < loops; ++i) {
  const page = decode ? decoder.decode(pageBytes[i % 2]) : latin1Pages[i % 2];
  matches = 0;
  groupChars = 0;
  for (const [source, group] of patterns) {
    // The harvester's matcher ignores case, anchors per line and finds every match.
    const re = new RegExp(source, 'gim');
    for (const m of page.matchAll(re)) {
      groupChars += m[group].length;
      ++matches;
    }
  }
}
const cpu = process.cpuUsage(cpuStart);
const elapsedMs = Number(process.hrtime.bigint() - start) / 1e6;
const cpuMs = (cpu.user + cpu.system) / 1000;
console.log(`node${decode ? ' --decode' : ''}: ${bytes.length} bytes, ${matches} matches, ` +
            `${groupChars} group characters, ${(elapsedMs / loops).toFixed(3)} ms per round, ` +
            `${(cpuMs / loops).toFixed(3)} ms CPU per round`);
