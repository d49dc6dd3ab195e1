// The page around the game: it lays the canvas out, shows a loading screen
// with the download's progress, loads the game (claw.data.js packs the
// assets, claw.js and claw.wasm are the game) and puts a plain message on
// the page when the browser cannot run it or a file fails to load.
//
// "?log=info" shows the whole of the game's log on the console.
// For tests: "?trace" asks the game for its trace, which window.clawTrace()
// returns; window.clawFirstFrameMs is the time from navigation to the first
// frame on the canvas; window.clawAudioStates() the states of the sound's
// audio contexts.
'use strict';

(function () {
  // The game's frame: portrait 9:16, as on a phone held upright.
  const aspect = 9 / 16;
  // Sharp on high-density screens, but a phone's GPU fills at most about
  // 1080 x 1920 pixels per frame at a smooth frame rate.
  const maxPixelRatio = 2;
  const maxFrameWidth = 1080;

  const canvas = document.getElementById('canvas');
  const overlay = document.getElementById('overlay');
  const status = document.getElementById('status');
  const fill = document.getElementById('fill');
  let failed = false;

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

  // The largest 9:16 box in the window, centred (bars on a landscape
  // screen); its pixels follow the screen's density up to the caps.
  function layout() {
    const viewport = window.visualViewport;
    const width = viewport ? viewport.width : window.innerWidth;
    const height = viewport ? viewport.height : window.innerHeight;
    const cssWidth = Math.min(width, height * aspect);
    const cssHeight = cssWidth / aspect;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.style.left = (width - cssWidth) / 2 + 'px';
    canvas.style.top = (height - cssHeight) / 2 + 'px';
    const ratio = Math.min(window.devicePixelRatio || 1, maxPixelRatio);
    const frameWidth = Math.max(1, Math.min(Math.round(cssWidth * ratio), maxFrameWidth));
    const frameHeight = Math.round(frameWidth / aspect);
    // Setting a canvas's size clears it: only when it changes (a phone's
    // address bar coming and going resizes the window, not the box).
    if (canvas.width !== frameWidth || canvas.height !== frameHeight) {
      canvas.width = frameWidth;
      canvas.height = frameHeight;
    }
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
    const resume = () => audioContexts.forEach((c) => c.state === 'suspended' && c.resume());
    for (const type of ['touchend', 'pointerup', 'keydown']) {
      window.addEventListener(type, resume, true);
    }
  }
  window.clawAudioStates = () => audioContexts.map((c) => c.state);

  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', layout);
  }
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

  const query = new URLSearchParams(window.location.search);
  // "?log=info" (or "debug") shows every entry of the game's log on the
  // console; by default only warnings, errors and the levels' results.
  const log = query.get('log');
  window.Module = {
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
  load('claw.data.js');
  load('claw.js');
})();
