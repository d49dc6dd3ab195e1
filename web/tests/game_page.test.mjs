// The game's page in Debian's chromium on a phone-sized touch screen: it
// loads cleanly and draws, a tap starts the run, a held finger lowers the
// gripper, the preferences outlive a reload, the canvas keeps the game's
// shape on any screen, and a browser or a download that fails gets a
// message instead of a blank page.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  canvasCentre, canvasLook, openGame, pageDir, patience, phone, saveOutput, startBrowser, touchDown,
  traceRecords, waitForFirstFrame, waitForRecord,
} from './game_page.mjs';
import { servePage } from './page_server.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(async () => {
  await env?.close();
});

// What a phone does when the page goes to the background and back. Headless
// chromium keeps every tab visible, so the page is told so as a browser
// tells it: the document's state and its visibilitychange event.
async function setVisibility(page, state) {
  await page.evaluate((hidden) => {
    if (hidden) {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    } else {
      delete document.visibilityState;
      delete document.hidden;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, state === 'hidden');
}

const levelLabel = (text) => (r) => r.kind === 'ui' && r.object === 'LevelLabel' && r.text === text;
const menuShown = (name) => (r) => r.kind === 'menu' && r.shown === name;
const event = (type) => (r) => r.kind === 'event' && r.type === type;

describe('the game on a phone', { timeout: 4 * patience }, () => {
  // One visit, played on from test to test.
  let context;
  let game;
  before(async () => {
    context = await env.browser.newContext(phone);
    game = await openGame(context, env.server.url, '?trace&log=info');
  });
  after(async () => {
    await context?.close();
  });

  test('loads without console errors, draws its first frame and shows LEVEL 1 on the main menu',
    async (t) => {
      const { page, problems, logs } = game;
      const firstFrameMs = await waitForFirstFrame(page);
      t.diagnostic(`first frame ${Math.round(firstFrameMs)} ms after navigation`);

      // The splash screen: mostly its backdrop, with a title and a star
      // drawn over it. A blank canvas is one colour.
      const look = await canvasLook(page);
      assert.ok(look.colours > 20 && look.commonest < 0.95,
        `the first frame looks blank: ${look.colours} colours, ${Math.round(look.commonest * 100)} % one colour`);

      await waitForRecord(page, menuShown('MainMenu'));
      await waitForRecord(page, levelLabel('LEVEL 1'));
      await page.waitForTimeout(500);  // the menu's fade-in
      saveOutput('main_menu.png', (await canvasLook(page)).png);
      // The stand-in SDK reports on the console (an info entry: ?log=info).
      assert.ok(logs.includes('[info] {"report":"level_started","level":"Level_0"}'), 'no SDK report on the console');
      assert.deepEqual(problems, []);
    });

  test('a tap starts the run once and the sound, and a held finger lowers the gripper until it is let go',
    async () => {
      const { page, problems } = game;
      const { index: shown } = await waitForRecord(page, menuShown('MainMenu'));
      const { x, y } = await canvasCentre(page);
      await page.touchscreen.tap(x, y);
      const { index: started } = await waitForRecord(page, event('GameplayStartedEvent'), { from: shown });
      // The tap also lets the sound start.
      await page.waitForFunction(() => window.clawAudioStates().every((state) => state === 'running'),
        null, { timeout: patience });
      assert.ok((await page.evaluate(() => window.clawAudioStates())).length > 0, 'no sound was opened');
      await waitForRecord(page, menuShown('GameMenu'), { from: shown });

      // Down for a while: the gripper dives (and may grab a toy, which
      // shoots it back up); let go: it comes back up. Either way it says
      // so at the top, which it does only after having been lower.
      const release = await touchDown(page, x, y);
      await page.waitForTimeout(1500);
      saveOutput('level.png', (await canvasLook(page)).png);
      await release();
      await waitForRecord(page, event('GripperWentUpEvent'), { from: started });

      const records = await traceRecords(page);
      assert.equal(records.filter(event('GameplayStartedEvent')).length, 1, 'the run started more than once');
      assert.deepEqual(problems, []);
    });
});

describe('the page in the background', { timeout: 4 * patience }, () => {
  test('a hidden page stops the game, its clock and its sound; shown again, they go on where they stopped',
    async () => {
      const context = await env.browser.newContext({ ...phone, viewport: { width: 180, height: 320 }, deviceScaleFactor: 1 });
      const { page, problems } = await openGame(context, env.server.url);
      await waitForFirstFrame(page);
      await waitForRecord(page, menuShown('MainMenu'));
      const { x, y } = await canvasCentre(page);
      await page.touchscreen.tap(x, y);
      await waitForRecord(page, event('GameplayStartedEvent'));
      await page.waitForFunction(() => window.clawAudioStates().length > 0 &&
        window.clawAudioStates().every((state) => state === 'running'), null, { timeout: patience });

      await setVisibility(page, 'hidden');
      assert.deepEqual([...new Set(await page.evaluate(() => window.clawAudioStates()))], ['suspended']);
      const before = await page.evaluate(() => ({ clock: window.clawGameClock(), real: window.clawRealClock() }));
      before.records = (await traceRecords(page)).length;
      await page.waitForTimeout(2000);
      assert.equal(await page.evaluate(() => window.clawGameClock()), before.clock, 'the game went on while hidden');
      assert.equal((await traceRecords(page)).length, before.records, 'the trace went on while hidden');

      // The first frame after the page is back goes on from the last one
      // before it was hidden: the game's real time leaves out the time
      // hidden (its step would be capped at a third of a second anyway).
      await setVisibility(page, 'visible');
      const gap = await page.evaluate((real) => new Promise((resolve) => {
        const check = () => (window.clawRealClock() > real ? resolve(window.clawRealClock() - real) : requestAnimationFrame(check));
        check();
      }), before.real);
      assert.ok(gap < 1, `the game's real time jumped by ${gap.toFixed(3)} s over 2 s hidden`);
      await page.waitForFunction(() => window.clawAudioStates().every((state) => state === 'running'),
        null, { timeout: patience });
      assert.deepEqual(problems, []);
      await context.close();
    });
});

describe('installed and offline', { timeout: 6 * patience }, () => {
  // The splash's pink (assets/scenes/splash.json).
  const splash = '#FF7EB3';

  test('the manifest is served, parses, and names icons of the sizes it says', async () => {
    const context = await env.browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(env.server.url);
    const session = await context.newCDPSession(page);
    const { url, errors, data } = await session.send('Page.getAppManifest');
    assert.deepEqual(errors, [], 'the browser found faults in the manifest');
    const manifest = JSON.parse(data);
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    assert.equal(manifest.theme_color, splash);
    assert.equal(manifest.background_color, splash);
    assert.ok(manifest.name && manifest.short_name && manifest.short_name.length <= 12);
    const sizes = new Set();
    for (const icon of manifest.icons) {
      const response = await page.request.get(new URL(icon.src, url).href);
      assert.equal(response.headers()['content-type'], 'image/png');
      const png = await response.body();
      assert.equal(png.subarray(1, 4).toString(), 'PNG', `${icon.src} is no PNG`);
      const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
      assert.equal(size, icon.sizes, `${icon.src} is ${size}`);
      sizes.add(size);
    }
    assert.ok(sizes.has('192x192') && sizes.has('512x512'), 'the usual sizes');
    await context.close();
  });

  test('a second visit with the network cut starts and plays', async () => {
    const context = await env.browser.newContext(phone);
    const { page, problems } = await openGame(context, env.server.url);
    await waitForFirstFrame(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: patience });
    await context.setOffline(true);
    await page.reload();
    await waitForFirstFrame(page);
    await waitForRecord(page, menuShown('MainMenu'));
    const { x, y } = await canvasCentre(page);
    await page.touchscreen.tap(x, y);
    await waitForRecord(page, event('GameplayStartedEvent'));
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a new build served later replaces the kept one whole at the next start', async () => {
    // A copy of the page that becomes another build: page.js changed and
    // sw.js written for it, as a build would.
    const folder = mkdtempSync(join(tmpdir(), 'claw-page-'));
    cpSync(pageDir, folder, { recursive: true });
    const server = await servePage(folder);
    try {
      const context = await env.browser.newContext(phone);
      const { page, problems } = await openGame(context, server.url);
      await waitForFirstFrame(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: patience });
      const [firstCache] = await page.evaluate(() => caches.keys());

      const script = readFileSync(join(folder, 'page.js'), 'utf8') + "\nwindow.clawBuildMark = 'second';\n";
      writeFileSync(join(folder, 'page.js'), script);
      const digest = 'sha256-' + createHash('sha256').update(script).digest('base64');
      const worker = readFileSync(join(folder, 'sw.js'), 'utf8');
      writeFileSync(join(folder, 'sw.js'), worker
        .replace(/const build = '[^']+'/, "const build = 'second'")
        .replace(/"page\.js": "[^"]+"/, `"page.js": "${digest}"`));

      await page.goto(server.url + '?trace');
      await page.waitForFunction(() => window.clawBuildMark === 'second', null, { timeout: patience });
      await waitForFirstFrame(page);
      await waitForRecord(page, menuShown('MainMenu'));
      assert.deepEqual(await page.evaluate(() => caches.keys()), ['claw-second'], `after ${firstCache}`);
      assert.deepEqual(problems, []);
      await context.close();
    } finally {
      await server.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

describe('the preferences', { timeout: 4 * patience }, () => {
  // The store as the game writes it, with the player's progress: two
  // levels done, so the game goes on with the fourth.
  const progress = JSON.stringify({ ints: {
    'Quorvale.Ostrel.Common__LastSuccessfulLevelIndex': 2,
    'Quorvale.Ostrel.Common__LastSuccessfulVirtualLevelIndex': 2,
  } });

  test('the preferences outlive reloads: read, written by the game, and a damaged store kept aside',
    async () => {
      const context = await env.browser.newContext(phone);
      await context.addInitScript((stored) => {
        if (!sessionStorage.getItem('seeded')) {
          sessionStorage.setItem('seeded', '1');
          localStorage.setItem('claw.preferences', stored);
        }
      }, progress);
      const { page, problems, logs } = await openGame(context, env.server.url);
      const reload = async () => {
        await page.reload();
        await waitForFirstFrame(page);
      };
      await waitForFirstFrame(page);
      await waitForRecord(page, levelLabel('LEVEL 4'));
      // Without ?log the console shows no info entries (the event bus's emits).
      assert.deepEqual(logs.filter((line) => line.startsWith('[info] ')), []);
      await reload();
      await waitForRecord(page, levelLabel('LEVEL 4'));

      // The test panel's key 1 deletes every preference: the game writes
      // the empty store, and the next visit starts from the first level.
      await page.keyboard.press('1');
      await page.waitForFunction(() => !localStorage.getItem('claw.preferences').includes('LastSuccessful'),
        null, { timeout: patience });
      await reload();
      await waitForRecord(page, levelLabel('LEVEL 1'));

      const damaged = progress.slice(0, 40);
      await page.evaluate((text) => localStorage.setItem('claw.preferences', text), damaged);
      await reload();
      await waitForRecord(page, levelLabel('LEVEL 1'));
      assert.equal(await page.evaluate(() => localStorage.getItem('claw.preferences.corrupt')), damaged);
      assert.deepEqual(problems, []);
      await context.close();
    });
});

describe('the page', { timeout: 4 * patience }, () => {
  // Upright, the canvas is the whole screen, at the screen's density up to
  // twice the CSS size and 1080 x 1920 pixels; the game lays out for its
  // shape, inside the safe area (a notch of 47 and a home bar of 34 CSS
  // pixels, as the address can say). Sideways, the game stands upright at
  // 9:16 between bars, and a touch screen asks to turn the phone.
  const layouts = [
    { name: '390 x 844 phone', viewport: { width: 390, height: 844 }, scale: 3, css: [390, 844], pixels: [780, 1688] },
    { name: '360 x 800 phone', viewport: { width: 360, height: 800 }, scale: 3, css: [360, 800], pixels: [720, 1600] },
    { name: '412 x 915 phone', viewport: { width: 412, height: 915 }, scale: 2.625, css: [412, 915], pixels: [824, 1830] },
    { name: '768 x 1024 tablet', viewport: { width: 768, height: 1024 }, scale: 2, css: [768, 1024], pixels: [1247, 1663] },
    { name: 'phone on its side', viewport: { width: 844, height: 390 }, scale: 3, css: [219, 390], pixels: [438, 780], turn: true },
    { name: 'desktop window', viewport: { width: 1280, height: 720 }, scale: 1, css: [405, 720], pixels: [405, 720], mouse: true },
  ];
  const insets = [47, 0, 34, 0];
  for (const layout of layouts) {
    test(`lays the game out on a ${layout.name}`, async () => {
      const context = await env.browser.newContext({
        viewport: layout.viewport, deviceScaleFactor: layout.scale, hasTouch: !layout.mouse, isMobile: !layout.mouse,
      });
      const { page, problems } = await openGame(context, env.server.url, `?trace&insets=${insets.join(',')}`);
      const { box } = await canvasCentre(page);
      assert.ok(Math.abs(box.width - layout.css[0]) < 1 && Math.abs(box.height - layout.css[1]) < 1,
        `CSS size ${box.width} x ${box.height}`);
      assert.ok(Math.abs(box.x + box.width / 2 - layout.viewport.width / 2) < 1, 'not centred');
      assert.equal(box.y, 0);
      assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), layout.pixels);
      assert.equal(await page.isVisible('#turn'), !!layout.turn, 'the hint to turn the phone');

      await waitForFirstFrame(page);
      await waitForRecord(page, levelLabel('LEVEL 1'));
      const shown = await page.evaluate(() => window.clawLayout());
      assert.deepEqual(shown.screen, layout.pixels, 'the game draws at another size than the canvas');
      const toFrame = layout.pixels[1] / layout.css[1];
      const [x, y, width, height] = shown.safe;
      assert.deepEqual([x, Math.round(y), Math.round(x + width), Math.round(y + height)],
        [0, Math.round(insets[0] * toFrame), layout.pixels[0], Math.round(layout.pixels[1] - insets[2] * toFrame)],
        'the game has other safe insets than the page');
      const [lx, ly, lw, lh] = shown.label;
      assert.ok(lx >= x && ly >= y && lx + lw <= x + width && ly + lh <= y + height,
        `the level label ${shown.label} is outside the safe area ${shown.safe}`);
      assert.ok(shown.trackRows > 10 && shown.trackRowsInside === shown.trackRows,
        `${shown.trackRowsInside} of the track's ${shown.trackRows} rows on screen show both edges`);
      // Pixels: the game's picture reaches every edge of the canvas.
      const look = await canvasLook(page);
      assert.ok(look.colours > 20 && look.commonest < 0.6, 'the canvas looks blank');
      assert.ok(look.edges.every((b) => b > 40), `an edge of the canvas is dark: ${look.edges.map(Math.round)}`);
      saveOutput(`layout_${layout.viewport.width}x${layout.viewport.height}.png`, look.png);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  test('says so when the browser has no WebGL2', async () => {
    const context = await env.browser.newContext(phone);
    await context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const page = await context.newPage();
    await page.goto(env.server.url);
    await page.waitForSelector('#overlay.failed', { timeout: patience });
    assert.match(await page.textContent('#status'), /no WebGL2/);
    await context.close();
  });

  for (const file of ['claw.data', 'claw.wasm', 'claw.js']) {
    test(`says so when ${file} cannot be downloaded`, async () => {
      const context = await env.browser.newContext(phone);
      const page = await context.newPage();
      await page.route(`**/${file}`, (route) => route.fulfill({ status: 404, body: 'not found' }));
      await page.goto(env.server.url);
      await page.waitForSelector('#overlay.failed', { timeout: patience });
      assert.equal(await page.isVisible('#overlay'), true);
      assert.match(await page.textContent('#status'), /could not|cannot/i);
      await context.close();
    });
  }
});
