// Measures the built page: the size of every file it loads (raw, gzip and
// brotli at their strongest settings, as a static host would serve them
// pre-compressed), the time from navigation to the first frame on
// localhost, and the frame time on a phone-sized screen in this browser's
// renderer (without a GPU, its software renderer). With CLAW_MINIMAL_DIR
// (build/web/minimal), the first frame of a minimal WebGL2 page built the
// same way too, loaded alternately with the game's.
//
//   CLAW_PAGE_DIR=build/web/page [CLAW_MINIMAL_DIR=build/web/minimal] node web/tests/measure_page.mjs
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { canvasCentre, openGame, pageDir, phone, startBrowser, waitForFirstFrame, waitForRecord } from './game_page.mjs';
import { servePage } from './page_server.mjs';

const files = ['index.html', 'page.js', 'claw.data.js', 'claw.js', 'claw.wasm', 'claw.data',
  'manifest.webmanifest', 'sw.js', 'icon-180.png', 'icon-192.png', 'icon-512.png'];
const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(8);

const totals = { raw: 0, gzip: 0, brotli: 0 };
console.log('| file | raw KiB | gzip KiB | brotli KiB |\n|---|---:|---:|---:|');
for (const file of files) {
  const bytes = readFileSync(join(pageDir, file));
  const sizes = {
    raw: bytes.length,
    gzip: gzipSync(bytes, { level: 9 }).length,
    brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
  for (const key of Object.keys(totals)) {
    totals[key] += sizes[key];
  }
  console.log(`| ${file} | ${kb(sizes.raw)} | ${kb(sizes.gzip)} | ${kb(sizes.brotli)} |`);
}
console.log(`| all | ${kb(totals.raw)} | ${kb(totals.gzip)} | ${kb(totals.brotli)} |\n`);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The intervals between the browser's animation frames, in which the game
// draws one frame each.
async function frameTimes(page, count) {
  const times = await page.evaluate((n) => new Promise((resolve) => {
    const stamps = [];
    const step = (t) => {
      stamps.push(t);
      if (stamps.length <= n) {
        requestAnimationFrame(step);
      } else {
        resolve(stamps);
      }
    };
    requestAnimationFrame(step);
  }), count);
  return times.slice(1).map((t, i) => t - times[i]);
}

const env = await startBrowser();
try {
  const minimalDir = process.env.CLAW_MINIMAL_DIR;
  const minimal = minimalDir ? await servePage(minimalDir) : null;
  const firstFrames = [];
  const minimalFrames = [];
  for (let i = 0; i < 5; i++) {
    const context = await env.browser.newContext(phone);
    const { page } = await openGame(context, env.server.url);
    firstFrames.push(await waitForFirstFrame(page));
    await context.close();
    if (minimal) {
      const other = await env.browser.newContext(phone);
      const page2 = await other.newPage();
      await page2.goto(minimal.url);
      await page2.waitForFunction(() => window.clawFirstFrameMs !== undefined, null, { timeout: 30_000 });
      minimalFrames.push(await page2.evaluate(() => window.clawFirstFrameMs));
      await other.close();
    }
  }
  console.log(`first frame after navigation: median ${median(firstFrames).toFixed(0)} ms of ${firstFrames.map((t) => t.toFixed(0)).join(', ')}`);
  if (minimal) {
    console.log(`minimal WebGL2 page's first frame: median ${median(minimalFrames).toFixed(0)} ms of ${minimalFrames.map((t) => t.toFixed(0)).join(', ')}`);
    console.log(`first frame ratio ${(median(firstFrames) / median(minimalFrames)).toFixed(2)}`);
    await minimal.close();
  }

  const context = await env.browser.newContext(phone);
  const { page } = await openGame(context, env.server.url);
  await waitForFirstFrame(page);
  const renderer = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
  });
  const size = await page.evaluate(() => `${canvas.width} x ${canvas.height}`);
  await waitForRecord(page, (r) => r.kind === 'menu' && r.shown === 'MainMenu');
  const menu = await frameTimes(page, 40);
  const { x, y } = await canvasCentre(page);
  await page.touchscreen.tap(x, y);
  await waitForRecord(page, (r) => r.kind === 'event' && r.type === 'GameplayStartedEvent');
  // The game's own share of a frame (simulation and GL calls), between
  // emscripten's hooks around each main-loop iteration.
  await page.evaluate(() => {
    window.gameFrameMs = [];
    let start = 0;
    Module.preMainLoop = () => { start = performance.now(); };
    Module.postMainLoop = () => { window.gameFrameMs.push(performance.now() - start); };
  });
  const play = await frameTimes(page, 40);
  const game = await page.evaluate(() => window.gameFrameMs);
  console.log(`renderer: ${renderer}; frame ${size} pixels`);
  console.log(`frame time: main menu median ${median(menu).toFixed(1)} ms, playing median ${median(play).toFixed(1)} ms, of which the game's code ${median(game).toFixed(1)} ms`);
  await context.close();
} finally {
  await env.close();
}
