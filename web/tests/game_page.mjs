// What the browser tests share: Debian's chromium through playwright-core,
// a phone-sized touch screen, the page served from the build, and readers
// for the game's trace and the canvas's pixels.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { servePage } from './page_server.mjs';

export const pageDir = process.env.CLAW_PAGE_DIR;
export const outputDir = process.env.CLAW_TEST_OUTPUT_DIR || join(pageDir || '.', '..', 'browser-test-output');

// A phone held upright: 390 x 844 CSS pixels at three device pixels each.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The software renderer of a machine without a GPU draws a few frames a
// second; the waits leave room for that.
export const patience = 60_000;

export async function startBrowser() {
  if (!pageDir) {
    throw new Error('CLAW_PAGE_DIR must name the built page (build/web/page).');
  }
  let chromium;
  try {
    ({ chromium } = await import('playwright-core'));
  } catch {
    throw new Error('playwright-core is not installed: run `npm ci` in web/tests (scripts/test.sh does).');
  }
  const server = await servePage(pageDir);
  const browser = await chromium.launch({ executablePath: process.env.CLAW_CHROMIUM || '/usr/bin/chromium' });
  return {
    server,
    browser,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

// A page of the game with what it says on the console (errors and page
// errors as problems, plain entries as logs); `query` is added to the
// address ("?trace" makes the game keep its trace).
export async function openGame(context, url, query = '?trace') {
  const page = await context.newPage();
  const problems = [];
  const logs = [];
  page.on('console', (message) => {
    if (message.type() === 'error') {
      problems.push(`console error: ${message.text()}`);
    } else if (message.type() === 'log') {
      logs.push(message.text());
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.goto(url + query);
  return { page, problems, logs };
}

export async function waitForFirstFrame(page) {
  await page.waitForFunction(
    () => window.clawFirstFrameMs !== undefined || document.getElementById('overlay').classList.contains('failed'),
    null, { timeout: patience });
  const failure = await page.evaluate(() => document.getElementById('overlay').classList.contains('failed')
    ? document.getElementById('status').textContent : '');
  if (failure) {
    throw new Error(`the page failed: ${failure}`);
  }
  return page.evaluate(() => window.clawFirstFrameMs);
}

export async function traceRecords(page) {
  const text = await page.evaluate(() => window.clawTrace());
  return text.split('\n').filter((line) => line).map((line) => JSON.parse(line));
}

// Waits for the first trace record after `from` records that `matches`.
export async function waitForRecord(page, matches, { from = 0, timeout = patience } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const records = await traceRecords(page);
    const index = records.findIndex((record, i) => i >= from && matches(record));
    if (index >= 0) {
      return { record: records[index], index };
    }
    if (Date.now() > end) {
      const tail = records.slice(-8).map((r) => JSON.stringify(r)).join('\n');
      throw new Error(`no such trace record in ${timeout} ms; the trace ends with:\n${tail}`);
    }
    await page.waitForTimeout(100);
  }
}

export function saveOutput(name, bytes) {
  mkdirSync(outputDir, { recursive: true });
  writeFileSync(join(outputDir, name), bytes);
}

// What a person sees on the canvas (the composited page, not the GL
// buffer), summarised in the page itself: the share of pixels of the most
// common colour, the number of distinct colours (in steps of 16) and the
// mean brightness (0 to 255) of the top and bottom rows and the left and
// right columns, which are 0 where the page shows black around the game.
export async function canvasLook(page) {
  const png = await page.locator('#canvas').screenshot();
  const look = await page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    const counts = new Map();
    for (let i = 0; i < data.length; i += 4) {
      const key = (data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4;
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const brightness = (x0, y0, dx, dy, n) => {
      let sum = 0;
      for (let i = 0; i < n; i++) {
        const at = ((y0 + dy * i) * image.width + x0 + dx * i) * 4;
        sum += (data[at] + data[at + 1] + data[at + 2]) / 3;
      }
      return sum / n;
    };
    const w = image.width, h = image.height;
    const edges = [brightness(0, 0, 1, 0, w), brightness(0, h - 1, 1, 0, w),
      brightness(0, 0, 0, 1, h), brightness(w - 1, 0, 0, 1, h)];
    return { width: image.width, height: image.height, colours: counts.size, edges,
      commonest: Math.max(...counts.values()) / (data.length / 4) };
  }, png.toString('base64'));
  return { png, ...look };
}

// A finger on the canvas held until `release` is called, through the
// browser's own touch events.
export async function touchDown(page, x, y) {
  const session = await page.context().newCDPSession(page);
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  return async () => {
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await session.detach();
  };
}

export async function canvasCentre(page) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2, box };
}
