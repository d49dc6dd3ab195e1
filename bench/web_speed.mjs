// The page's speed beside the native game's, in one sitting: the game's
// frame without drawing (game_frame_sim: the shipped game played by the
// autoplay bot at 60 Hz), native and as the page's compiled code under node,
// in alternating rounds; then the page's files and its first frame beside a
// minimal WebGL2 page built the same way (web/tests/measure_page.mjs).
// Fails when a run did not play (game_frame_sim exits 1) or when a goal is
// missed: the simulation within 2x of native, the page's files at most
// 500 KiB brotli in all, the first frame within 2x of the minimal page's.
//
//   scripts/build.sh default game_frame_sim
//   scripts/build.sh web claw_page game_frame_sim minimal_webgl2
//   node bench/web_speed.mjs [ROUNDS]
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const rounds = Number(process.argv[2] || 5);
const frames = '20000';
const assets = join(root, 'assets');

function run(command, args) {
  const line = execFileSync(command, args, { encoding: 'utf8' }).trim().split('\n').pop();
  const result = JSON.parse(line);
  if (!(result.levels_won > 0 && result.toys > 0)) {
    throw new Error(`${command}: the game did not play: ${line}`);
  }
  return result.us_per_frame;
}

const native = [];
const page = [];
for (let i = 0; i < rounds; i++) {
  native.push(run(join(root, 'build/default/bench/game_frame_sim'), [assets, frames]));
  page.push(run('node', ['--no-experimental-fetch', join(root, 'build/web/web/game_frame_sim.js'), assets, frames]));
}
const best = (values) => Math.min(...values);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`game frame without drawing, ${frames} frames, ${rounds} rounds (best / median, us):`);
console.log(`  native ${best(native).toFixed(2)} / ${median(native).toFixed(2)}`);
console.log(`  page under node ${best(page).toFixed(2)} / ${median(page).toFixed(2)}`);
const ratio = best(page) / best(native);
console.log(`  page / native ${ratio.toFixed(2)} (best), ${(median(page) / median(native)).toFixed(2)} (median)`);

const measured = execFileSync('node', [join(root, 'web/tests/measure_page.mjs')], {
  encoding: 'utf8',
  env: { ...process.env, CLAW_PAGE_DIR: join(root, 'build/web/page'), CLAW_MINIMAL_DIR: join(root, 'build/web/minimal') },
});
console.log(measured);
const brotli = Number(/^\| all \|[^|]+\|[^|]+\| *([\d.]+) *\|/m.exec(measured)[1]);
const firstFrames = /first frame ratio ([\d.]+)/.exec(measured);
const missed = [];
if (ratio > 2) {
  missed.push(`the simulation is ${ratio.toFixed(2)}x native (goal 2x)`);
}
if (brotli > 500) {
  missed.push(`the page is ${brotli} KiB brotli (goal 500)`);
}
if (firstFrames && Number(firstFrames[1]) > 2) {
  missed.push(`the first frame is ${firstFrames[1]}x the minimal page's (goal 2x)`);
}
if (missed.length) {
  console.log('missed: ' + missed.join('; '));
  process.exitCode = 1;
}
