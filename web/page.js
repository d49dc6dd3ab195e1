// The page around the game: it lays the canvas out over the screen and
// measures its safe area, shows a loading screen with the download's
// progress, loads the game (claw.data.js packs the assets, claw.js and
// claw.wasm are the game), pauses it and its sound while the page is hidden,
// offers full screen, and puts a plain message on the page when the browser
// cannot run it or a file fails to load.
//
// "?log=info" shows the whole of the game's log on the console.
// "?log=info" shows the whole of the game's log on the console.
// For tests: "?trace" asks the game for its trace, which window.clawTrace()
// returns; "?insets=T,R,B,L" stands in for the screen's safe-area insets;
// window.clawFirstFrameMs is the time from navigation to the first frame on
// the canvas; window.clawAudioStates() the states of the sound's audio
// contexts; window.clawGameClock() the game's seconds and
// window.clawRealClock() its real seconds; window.clawLayout()
// what the game lays out where (app/web/page_hooks.hpp).
'use strict';

(function () {
  // An upright screen up to 3:4 (every phone and tablet held upright) is the
  // game's whole frame: the camera and the UI lay out for its shape. A wider
  // one (a phone on its side, a desktop window) shows the game upright at
  // 9:16 in the middle, as on a phone.
  const widestFrame = 3 / 4;
  const sidewaysAspect = 9 / 16;
  // Sharp on high-density screens, but a phone's GPU fills at most about
  // 1080 x 1920 pixels per frame at a smooth frame rate.
  const maxPixelRatio = 2;
  const maxFramePixels = 1080 * 1920;

  const canvas = document.getElementById('canvas');
  const overlay = document.getElementById('overlay');
  const status = document.getElementById('status');
  const fill = document.getElementById('fill');
  const safe = document.getElementById('safe');
  const turn = document.getElementById('turn');
  const fullscreen = document.getElementById('fullscreen');
  const query = new URLSearchParams(window.location.search);
  let failed = false;
  let registerWorker = () => {};

  function fail(message) {
    if (failed) {
      return;
    }
    failed = true;
    overlay.hidden = false;
    overlay.classList.add('failed');
    status.textContent = message;
    console.error(message);
  }

  function progress(fraction, text) {
    if (!failed) {
      fill.style.width = Math.round(fraction * 100) + '%';
      status.textContent = text;
    }
  }

  // The screen's safe-area insets in CSS pixels, [top, right, bottom,
  // left]: the browser's (env(safe-area-inset-*)), or "?insets=T,R,B,L" in
  // the address, which shows on any screen how the game keeps clear of a
  // notch.
  function safeInsets() {
    const asked = (query.get('insets') || '').split(',').map(Number);
    if (asked.length === 4 && asked.every((v) => Number.isFinite(v) && v >= 0)) {
      return asked;
    }
    const style = getComputedStyle(safe);
    return [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft]
      .map((v) => parseFloat(v) || 0);
  }

  function layout() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    const upright = width <= height * widestFrame;
    const cssWidth = upright ? width : Math.min(width, Math.floor(height * sidewaysAspect));
    const cssHeight = height;
    const left = Math.round((width - cssWidth) / 2);
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = '0px';
    const ratio = Math.min(window.devicePixelRatio || 1, maxPixelRatio);
    const scale = ratio * Math.min(1, Math.sqrt(maxFramePixels / (cssWidth * cssHeight * ratio * ratio)));
    const frameWidth = Math.max(1, Math.round(cssWidth * scale));
    const frameHeight = Math.max(1, Math.round(cssHeight * scale));
    // Setting a canvas's size clears it: only when it changes.
    if (canvas.width !== frameWidth || canvas.height !== frameHeight) {
      canvas.width = frameWidth;
      canvas.height = frameHeight;
    }
    // What the insets cover of the canvas, in its own pixels.
    const [top, right, bottom, leftInset] = safeInsets();
    const toFrame = frameWidth / cssWidth;
    window.Module = window.Module || {};
    window.Module.safeInsets = [top, Math.max(0, right - left), bottom, Math.max(0, leftInset - left)]
      .map((v) => Math.round(v * toFrame));
    // The hint to turn the phone, in the bar beside the game.
    const sideways = !upright && width > height && matchMedia('(pointer: coarse)').matches && left >= 120;
    turn.hidden = !sideways;
    turn.style.width = left + 'px';
    fullscreen.style.top = 8 + top + 'px';
    fullscreen.style.left = 8 + Math.max(left, leftInset) + 'px';
  }

  function hasWebGl2() {
    const gl = document.createElement('canvas').getContext('webgl2');
    if (!gl) {
      return false;
    }
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) {
      lose.loseContext();
    }
    return true;
  }

  function load(src) {
    const script = document.createElement('script');
    script.src = src;
    script.async = false;  // in order: the data's loader, then the game
    script.onerror = () => fail('A file of the game could not be loaded (' + src + '). Check the connection and reload the page.');
    document.body.appendChild(script);
  }

  // Browsers start sound only from a tap, a click or a key. The game's
  // sound (the browser's OpenAL inside claw.js) resumes on touchstart, which
  // phones do not count, and the game's touch handlers stop the mouse events
  // that would: so every audio context is also resumed when a finger lifts.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    window.AudioContext = class extends NativeAudioContext {
      constructor(...options) {
        super(...options);
        audioContexts.push(this);
      }
    };
    const resume = () => !hidden && audioContexts.forEach((c) => c.state === 'suspended' && c.resume());
    for (const type of ['touchend', 'pointerup', 'keydown']) {
      window.addEventListener(type, resume, true);
    }
  }
  window.clawAudioStates = () => audioContexts.map((c) => c.state);

  // A hidden page (another tab, a locked phone, the app switcher) stops the
  // game, its clock and every sound, and the game saves its preferences;
  // shown again, all of it goes on where it stopped. Only the sound that
  // was playing is resumed: the rest waits for the first tap as before.
  let hidden = false;
  let silenced = [];
  function hide() {
    if (hidden) {
      return;
    }
    hidden = true;
    if (window.Module && window.Module._claw_page_hidden) {
      window.Module._claw_page_hidden();
    }
    silenced = audioContexts.filter((c) => c.state === 'running');
    silenced.forEach((c) => c.suspend());
  }
  function show() {
    if (!hidden) {
      return;
    }
    hidden = false;
    if (window.Module && window.Module._claw_page_shown) {
      window.Module._claw_page_shown();
    }
    silenced.forEach((c) => c.resume());
    silenced = [];
  }
  document.addEventListener('visibilitychange', () => (document.visibilityState === 'hidden' ? hide() : show()));
  window.addEventListener('pagehide', hide);
  window.addEventListener('pageshow', () => document.visibilityState === 'visible' && show());
  window.clawLayout = () => {
    window.Module._claw_page_measure_layout();
    return window.Module.layout;
  };
  window.clawGameClock = () => (window.Module && window.Module._claw_page_clock ? window.Module._claw_page_clock() : 0);
  window.clawRealClock = () => (window.Module && window.Module._claw_page_real_clock ? window.Module._claw_page_real_clock() : 0);

  // Full screen on request, where the browser has it and the game is not
  // already installed full screen; the button keeps clear of the notch.
  const installed = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  const canFullscreen = document.fullscreenEnabled && document.documentElement.requestFullscreen && !installed;
  const showFullscreenButton = () => {
    fullscreen.hidden = !canFullscreen || !!document.fullscreenElement;
  };
  fullscreen.addEventListener('click', () => {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait').catch(() => {}))
      .catch(() => {});
  });
  document.addEventListener('fullscreenchange', showFullscreenButton);
  showFullscreenButton();

  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  layout();

  if (!hasWebGl2()) {
    fail('This browser cannot show the game: it has no WebGL2. Try a recent Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
    return;
  }

  // The file packager and emscripten throw from their download callbacks
  // when a file is missing or the network fails.
  window.addEventListener('error', (e) => {
    fail('The game could not be loaded: ' + (e.message || 'a file is missing') + '. Reload the page to try again.');
  });

  // "?log=info" (or "debug") shows every entry of the game's log on the
  // console; by default only warnings, errors and the levels' results.
  const log = query.get('log');
  window.Module = {
    safeInsets: window.Module.safeInsets,
    canvas: canvas,
    arguments: [...(query.has('trace') ? ['--trace'] : []), ...(log ? ['--log', log] : [])],
    // "Downloading data... (loaded/total)" while the assets download.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) {
        const fraction = Number(m[1]) / Number(m[2]);
        progress(fraction, 'Loading… ' + Math.round(fraction * 100) + '%');
      } else if (!text) {
        progress(1, 'Starting…');
      }
    },
    onFirstFrame: () => {
      window.clawFirstFrameMs = performance.now();
      registerWorker();
      if (!failed) {
        overlay.hidden = true;
      }
    },
    onGameStopped: (message) => fail('The game stopped: ' + message),
    onAbort: (what) => fail('The game could not start: ' + what + '. Reload the page to try again.'),
  };
  window.clawTrace = () => {
    try {
      return window.Module.FS.readFile('/trace.jsonl', { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  };
  // Offline: sw.js keeps this build's files (service_worker.js). A page
  // started from a kept build first asks the server for a new one, for a
  // moment only (with no network it starts at once); a new build downloads
  // whole and the page reloads on it, so that a new build plays from its
  // first start and no page mixes two builds' files.
  const workers = 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;
  const keptBuild = !!(workers && workers.controller);
  if (keptBuild) {
    workers.addEventListener('controllerchange', () => {
      if (window.clawFirstFrameMs === undefined && !failed) {
        window.location.reload();
      }
    });
  }
  async function newBuildArrives() {
    const registration = keptBuild && await workers.getRegistration();
    if (!registration) {
      return false;
    }
    const asked = registration.update().then(() => true, () => false);
    if (!(await Promise.race([asked, new Promise((resolve) => setTimeout(resolve, 2000, false))]))) {
      return false;
    }
    const next = registration.installing || registration.waiting;
    if (!next) {
      return false;
    }
    progress(0, 'Updating the game…');
    return new Promise((resolve) => {
      const watch = () => {
        if (next.state === 'activated') {
          window.location.reload();
        } else if (next.state === 'redundant') {
          resolve(false);  // it failed to download: the kept build plays
        }
      };
      next.addEventListener('statechange', watch);
      watch();
    });
  }
  // Registered once the game plays, so that it does not compete with the
  // first visit's downloads.
  registerWorker = () => workers && workers.register('sw.js').catch((e) => console.warn('The game cannot be kept for offline play: ' + e.message));

  newBuildArrives().catch(() => false).then((updating) => {
    if (!updating) {
      load('claw.data.js');
      load('claw.js');
    }
  });
})();
