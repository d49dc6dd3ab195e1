// The tap game's page in Debian's chromium (the claw's browser tests'
// helpers, CLAW_PAGE_DIR naming build/web/tap_game_page): it starts on the
// game session without console errors, shows the ready screen with the
// best score, and a tap starts a round.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { canvasCentre, openGame, patience, phone, startBrowser, touchDown } from '../../../web/tests/game_page.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(async () => {
  await env?.close();
});

async function records(page) {
  const text = await page.evaluate(() => window.gameTrace());
  return text.split('\n').filter((line) => line).map((line) => JSON.parse(line));
}

async function waitFor(page, matches, what) {
  const end = Date.now() + patience;
  while (Date.now() < end) {
    if ((await records(page)).some(matches)) {
      return;
    }
    await page.waitForTimeout(100);
  }
  const tail = (await records(page)).slice(-6).map((r) => JSON.stringify(r)).join('\n');
  assert.fail(`${what} did not happen; the trace ends with:\n${tail}`);
}

test('the tap game plays in the browser: the ready screen, then a round on a tap', { timeout: 3 * patience }, async () => {
  const context = await env.browser.newContext(phone);
  try {
    const { page, problems } = await openGame(context, env.server.url, '?trace');
    await waitFor(page, (r) => r.kind === 'menu' && r.shown === 'ReadyState', 'the ready screen');
    await waitFor(page, (r) => r.kind === 'ui' && r.object === 'MessageLabel' && r.text === 'TAP TO PLAY\nBEST 0',
      'the best score on the ready screen');
    const { x, y } = await canvasCentre(page);
    const lift = await touchDown(page, x, y);
    await lift();
    await waitFor(page, (r) => r.kind === 'event' && r.type === 'RoundStartedEvent', 'a round');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
