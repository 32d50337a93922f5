// Plays the web build in headless Chromium, command by command as the native headless driver
// played the same script, and compares the two: screenshots (small tolerance), scene events,
// and no errors on the page's console. Then what a family's tablet needs: the page installs,
// plays offline and takes a new build, fills the page at any shape, asks to turn an upright
// device, downloads the saved picture, starts its sound on the first touch, and stands a
// minute of the monkey.
//   node browser_test.cjs BUILD_WEB_DIR SCRIPT OUT_DIR
// OUT_DIR/native holds the native run (shots and events.jsonl); the page's go to OUT_DIR/web.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const [buildDir, scriptFile, outDir] = process.argv.slice(2);
const kFps = 60;
const kSeed = 1;
const kWidth = 1136;
const kHeight = 640;
const kLoadTimeoutMs = 120000;
// From launch to the title's Play button, and from a tap to the next screen (simulated seconds).
const kTitleSeconds = 9;
const kAfterTapSeconds = 1;
// A pixel differs when one of its channels is off by more than this; a shot matches when few do.
const kChannelTolerance = 40;
const kMaxDifferingShare = 0.02;
const kMaxMeanDifference = 4;

const results = [];
function check(name, ok, detail) {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

function parseScript(text) {
  const commands = [];
  text.split('\n').forEach((raw, i) => {
    const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length) commands.push({ line: i + 1, word: words[0], args: words.slice(1) });
  });
  return commands;
}

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
                 '.png': 'image/png' };
// Serves one build folder at a fixed address; the folder can change (a new build) and the
// network can go away (every connection dropped, as with no network at all).
function serve(dir) {
  const state = { dir, offline: false };
  const server = http.createServer((req, res) => {
    if (state.offline) { req.socket.destroy(); return; }
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(state.dir, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(body);
    });
  });
  server.state = state;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function sceneEvents(lines) {
  return lines.map((l) => JSON.parse(l)).filter((e) => e.event === 'scene')
    .map((e) => { const { event, ...rest } = e; return JSON.stringify(rest); });
}

const kAudioWaitMs = 5000;
const kMonkeySeed = 20270104;
const kMonkeySeconds = 60;
// Files of a build, as a second build would have them.
const kBuildFiles = ['tovani.html', 'tovani.js', 'tovani.wasm', 'tovani.data', 'sw.js',
  'manifest.webmanifest', 'icons'];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function ready(page) {
  await page.waitForFunction(() => window.tovaniReady === true, null, { timeout: kLoadTimeoutMs });
}

// After the game ended itself: the page reloads, and the new game is ready.
async function readyAgain(page) {
  for (const until = Date.now() + kLoadTimeoutMs; Date.now() < until; await sleep(50)) {
    try {
      if (await page.evaluate(() => window.tovaniReady === true && !window.tovaniEnded)) return;
    } catch (e) {
      // the page is between loads
    }
  }
  throw new Error('the page did not start the game again');
}

// Console errors, page errors and failed responses of `page`, into `errors`.
function watch(page, errors) {
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.status()} for ${r.url()}`); });
}

// The page's game stepped by hand: frames, canvas points of nodes and design points, taps by
// mouse and by finger, and the script commands the native driver plays.
function gameOn(page, cdp) {
  const advance = (frames) => page.evaluate((n) => Module._tovani_advance(n), frames);
  const canvasPoint = async (kind, arg) => page.evaluate(([kind, arg]) => {
    const buf = Module._malloc(16);
    let ok = 1;
    if (kind === 'node') {
      ok = Module.ccall('tovani_node_point', 'number', ['string', 'number'], [arg, buf]);
    } else {
      Module._tovani_layer_point(arg[0], arg[1], buf);
    }
    const px = Module.getValue(buf, 'double'), py = Module.getValue(buf + 8, 'double');
    Module._free(buf);
    if (!ok) return null;
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { x: r.left + px * r.width / c.width, y: r.top + py * r.height / c.height };
  }, [kind, arg]);
  // A tap as the driver taps: down, a frame, up, a frame.
  const tap = async (p) => {
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await advance(1);
    await page.mouse.up();
    await advance(1);
  };
  const touch = async (p) => {
    const finger = [{ x: Math.round(p.x), y: Math.round(p.y), id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger });
    await advance(1);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await advance(1);
  };
  const mark = () => page.evaluate(() => Module.events.length);
  const scenesSince = async (from) => sceneEvents(await page.evaluate((n) => Module.events.slice(n), from));
  const node = (name) => canvasPoint('node', name);
  // Plays wait, tap, tapnode and shot lines; a node not on screen fails its line and stops.
  const play = async (commands, shoot) => {
    for (const c of commands) {
      if (c.word === 'wait') {
        await advance(Math.round(Number(c.args[0]) * kFps));
      } else if (c.word === 'tap') {
        await tap(await canvasPoint('layer', c.args.map(Number)));
      } else if (c.word === 'tapnode') {
        const name = c.args.join(' ');
        const p = await node(name);
        if (!p) {
          check(`line ${c.line}: "${name}" is on screen to tap`, false);
          return false;
        }
        if (shoot) check(`line ${c.line}: "${name}" is on screen to tap`, true);
        await tap(p);
      } else if (c.word === 'shot' && shoot) {
        await shoot(c.args[0]);
      } else {
        throw new Error(`line ${c.line}: the browser test does not play "${c.word}"`);
      }
    }
    return true;
  };
  return { advance, canvasPoint, node, tap, touch, mark, scenesSince, play };
}

async function newGamePage(context, url, errors) {
  const page = await context.newPage();
  watch(page, errors);
  await page.goto(url);
  await ready(page);
  return { page, game: gameOn(page, await context.newCDPSession(page)) };
}

// The service worker's state: whether it controls the page, its caches, and how many files the
// page's own build's cache holds.
const offlineCopy = (page) => page.evaluate(async () => {
  const own = 'tovani-' + window.tovaniBuild;
  const names = await caches.keys();
  const files = names.includes(own) ? (await (await caches.open(own)).keys()).length : 0;
  return { controlled: !!navigator.serviceWorker.controller, names, own, files };
});

async function waitForCopy(page) {
  const until = Date.now() + kLoadTimeoutMs;
  let state;
  while (Date.now() < until) {
    state = await offlineCopy(page);
    if (state.controlled && state.names.length === 1 && state.names[0] === state.own &&
        state.files >= 9) return state;
    await sleep(100);
  }
  return state;
}

// Reloads the page with the network gone and plays on to the title.
async function playsOfflineToTheTitle(page, server) {
  server.state.offline = true;
  try {
    await page.reload();
    await ready(page);
    const game = gameOn(page, null);
    const from = await game.mark();
    await game.advance(Math.round(kTitleSeconds * kFps));
    const scenes = await game.scenesSince(from);
    return { ok: scenes.some((s) => s.includes('"MainScreen"') && s.includes('"start"')),
      build: await page.evaluate(() => window.tovaniBuild) };
  } finally {
    server.state.offline = false;
  }
}

// A second build of the same game: the same files under another version.
function secondBuild(build) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tovani-next-build-'));
  for (const f of kBuildFiles) fs.cpSync(path.join(buildDir, f), path.join(dir, f), { recursive: true });
  const next = `${build}-next`;
  for (const f of ['tovani.html', 'sw.js']) {
    const file = path.join(dir, f);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').split(build).join(next));
  }
  return { dir, next };
}

// Installing wants a real profile (an incognito one is refused), so this part has its own.
async function installOfflineUpdate(launch, server, base) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovani-chromium-install-'));
  const context = await chromium.launchPersistentContext(profile, { ...launch,
    viewport: { width: kWidth, height: kHeight } });
  const errors = [];
  let next = null;
  try {
    const { page } = await newGamePage(context, `${base}?seed=${kSeed}&manual&events`, errors);
    const first = await waitForCopy(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const manifest = await cdp.send('Page.getAppManifest');
    check('"installable": the browser finds no installability errors',
      installabilityErrors.length === 0 && manifest.errors.length === 0,
      installabilityErrors.map((e) => e.errorId).concat(manifest.errors.map((e) => e.message)).join(', ') ||
        `manifest at ${manifest.url}`);

    const offline = await playsOfflineToTheTitle(page, server);
    check('"offline": after the first visit, a reload with no network plays to the title',
      first.files >= 9 && offline.ok, `${first.files} files kept in ${first.own}`);

    next = secondBuild(first.own.replace(/^tovani-/, ''));
    server.state.dir = next.dir;
    await page.goto(`${base}?seed=${kSeed}&manual&events`);
    await ready(page);
    const ran = await page.evaluate(() => window.tovaniBuild);
    const replaced = await waitForCopy(page);
    const again = await playsOfflineToTheTitle(page, server);
    check('"update": the next online load runs a new build, whose copy replaces the old for offline',
      ran === next.next && replaced.names.length === 1 && replaced.own === `tovani-${next.next}` &&
        again.ok && again.build === next.next,
      `online ran ${ran}; kept ${replaced.names.join(', ')} (${replaced.files} files); offline ran ${again.build}`);
  } finally {
    server.state.dir = buildDir;
    if (next) fs.rmSync(next.dir, { recursive: true, force: true });
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return errors;
}

const canvasCover = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: `${c.width}x${c.height}`,
           vw: innerWidth, vh: innerHeight };
});
const covers = (c) => Math.abs(c.left) <= 0.5 && Math.abs(c.top) <= 0.5 && c.width >= c.vw - 1 &&
  c.height >= c.vh - 1;
const coverText = (c) => `${c.vw}x${c.vh}: canvas of ${c.pixels} pixels shown ${Math.round(c.width)}x` +
  `${Math.round(c.height)} at ${Math.round(c.left)},${Math.round(c.top)}`;
const turnShown = (page) => page.evaluate(() => {
  const t = document.getElementById('turn'), r = t.getBoundingClientRect();
  return getComputedStyle(t).display !== 'none' && r.width >= innerWidth - 1 && r.height >= innerHeight - 1;
});
// The page's resize handler runs after the new shape is in place: the answer is awaited.
async function turnShownAt(page, width, height) {
  await page.setViewportSize({ width, height });
  const wanted = height > width;
  for (const until = Date.now() + 2000; Date.now() < until;) {
    if (await turnShown(page) === wanted) return wanted;
    await sleep(20);
  }
  return !wanted;
}

async function pageShapesAndSound(browser, base) {
  const errors = [];
  const url = `${base}?seed=${kSeed}&manual&events`;
  const tablet = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2,
    hasTouch: true });
  let tabletCover, resized;
  try {
    // Playwright's own page calls count as the player's acts: until the first tap the page is
    // read only through the DevTools protocol, which does not.
    const page = await tablet.newPage();
    watch(page, errors);
    const cdp = await tablet.newCDPSession(page);
    const read = async (expression) =>
      (await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    await page.goto(url);
    for (const until = Date.now() + kLoadTimeoutMs; !await read('window.tovaniReady === true');) {
      if (Date.now() > until) throw new Error('the tablet page did not start');
      await sleep(50);
    }
    const audioNow = () => read('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
    const before = await audioNow();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 512, y: 384, id: 1 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    let after = await audioNow();
    for (const until = Date.now() + kAudioWaitMs; after !== 'running' && Date.now() < until;) {
      await sleep(50);
      after = await audioNow();
    }
    const game = gameOn(page, cdp);
    tabletCover = await canvasCover(page);
    check('"audio after touch": sound held back by the browser starts on the first tap',
      before === 'suspended' && after === 'running', `audio ${before} before, ${after} after`);
    await page.setViewportSize({ width: 1024, height: 600 });
    await game.advance(1);
    resized = await canvasCover(page);
  } finally {
    await tablet.close();
  }
  const phone = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
    hasTouch: true });
  try {
    const { page, game } = await newGamePage(phone, url, errors);
    const phoneCover = await canvasCover(page);
    check('"fills the page": the canvas covers a 1024x768 tablet and an 844x390 phone',
      covers(tabletCover) && covers(phoneCover), `${coverText(tabletCover)}; ${coverText(phoneCover)}`);
    const letterboxed = Math.abs(resized.height - 600) <= 1 && Math.abs(resized.left - (1024 - resized.width) / 2) <= 1 &&
      Math.abs(resized.width / resized.height - 1024 / 768) < 0.01;
    check('a page that changes shape letterboxes the canvas', letterboxed, coverText(resized));
    const across = await turnShown(page);
    const upright = await turnShownAt(page, 390, 844);
    const back = await turnShownAt(page, 844, 390);
    await game.advance(1);
    check('"rotate picture": an upright phone shows the picture to turn it, across hides it',
      !across && upright && !back, `across ${across}, upright ${upright}, across again ${back}`);
  } finally {
    await phone.close();
  }
  return errors;
}

async function pictureDownload(browser, base) {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: kWidth, height: kHeight }, acceptDownloads: true });
  try {
    const { page, game } = await newGamePage(context, `${base}?seed=${kSeed}&level=10&manual&events`, errors);
    const save = parseScript(fs.readFileSync(path.join(path.dirname(scriptFile), 'level10_save.txt'), 'utf8'));
    const downloaded = page.waitForEvent('download', { timeout: 20000 });
    if (!await game.play(save)) return errors;
    await game.advance(Math.round(0.5 * kFps));
    const download = await downloaded;
    await game.advance(Math.round(0.5 * kFps));
    const bytes = fs.readFileSync(await download.path());
    const decoded = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      try { await img.decode(); } catch (e) { return null; }
      return `${img.naturalWidth}x${img.naturalHeight}`;
    }, 'data:image/png;base64,' + bytes.toString('base64'));
    const log = await page.evaluate(() => Module.photoLog);
    check('"picture downloads": Save gives "Tovani Care.png", a PNG that decodes, then the notice',
      download.suggestedFilename() === 'Tovani Care.png' && decoded !== null &&
        JSON.stringify(log) === '["download","notice"]',
      `"${download.suggestedFilename()}", ${bytes.length} bytes, ${decoded || 'does not decode'}; ${log.join(' then ')}`);
  } finally {
    await context.close();
  }
  return errors;
}

// After the monkey, what it left open (the parental gate, the exit question, a story card) is
// closed as a grown-up would, then home is tapped (and its question answered), or Play on the
// title, which has no home.
async function tapHome(game) {
  for (const closer of ['closeKey', 'noButton', 'skipButton']) {
    const p = await game.node(closer);
    if (p) {
      await game.tap(p);
      await game.advance(kFps);
    }
  }
  const home = (await game.node('previousItem')) || (await game.node('playButton'));
  if (!home) return 'neither home nor Play on screen';
  const from = await game.mark();
  await game.tap(home);
  await game.advance(kFps);
  // An activity's home asks first whether to leave.
  const yes = (await game.scenesSince(from)).length ? null : await game.node('yesButton');
  if (yes) await game.tap(yes);
  await game.advance(Math.round(2 * kFps));
  const started = (await game.scenesSince(from)).find((s) => s.includes('"phase":"start"'));
  return started || 'no scene event';
}

async function monkeyInPage(browser, base) {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: kWidth, height: kHeight } });
  try {
    const { page, game } = await newGamePage(context, `${base}?seed=${kSeed}&level=1&manual&events`, errors);
    await game.advance(kFps);
    const events = await page.evaluate(([seed, seconds]) => Module._tovani_monkey(seed, seconds),
      [kMonkeySeed, kMonkeySeconds]).catch(() => 0);
    // A toddler who found the exit question's Yes ended the game: the page starts it again.
    const ended = await page.evaluate(() => window.tovaniEnded === true).catch(() => true);
    if (ended) await readyAgain(page);
    await game.advance(Math.round(3 * kFps));  // what the monkey started settles
    const monkeyErrors = errors.slice();
    const scene = await tapHome(game);
    check('the monkey plays a simulated minute in the page, and a tap on home still gives its scene event',
      events > 0 && monkeyErrors.length === 0 && scene.includes('"phase":"start"'),
      `${events} input events${ended ? ' (the game ended itself and started again)' : ''}; ${monkeyErrors.length} console errors${monkeyErrors.length ? ' (' + monkeyErrors.slice(0, 3).join(' | ') + ')' : ''}; then ${scene}`);

    // A page cannot close: the exit question's Yes on the title starts the game again.
    await game.advance(Math.round(2 * kFps));
    const home = await game.node('previousItem');
    if (home) {
      await game.tap(home);
      await game.advance(Math.round(kTitleSeconds * kFps));
    }
    await page.focus('#canvas');
    await page.keyboard.down('Backspace');
    await game.advance(1);
    await page.keyboard.up('Backspace');
    await game.advance(kFps);
    const yes = await game.node('yesButton');
    let splash = false;
    if (yes) {
      const reloaded = page.waitForEvent('load', { timeout: kLoadTimeoutMs });
      await game.tap(yes).catch(() => {});  // the page may go while the tap finishes
      await reloaded;
      await ready(page);
      const again = gameOn(page, null);
      await again.advance(kFps);
      splash = (await again.scenesSince(0)).some((e) => e.includes('"SplashScreen"') && e.includes('"phase":"start"'));
    }
    check('a game that ends itself (the title\'s exit question) starts again in the page', yes && splash,
      yes ? `the splash ${splash ? 'starts' : 'does not start'} after the reload` : 'no exit question');
  } finally {
    await context.close();
  }
  return errors;
}

// The page against the native driver's run of the same script, then reload, background and touch.
async function nativeComparison(context, url, script, consoleErrors) {
  const webDir = path.join(outDir, 'web');
  const nativeDir = path.join(outDir, 'native');
  const page = context.pages()[0] || await context.newPage();
  let renderer = '';
  page.on('console', (m) => {
    const drawn = /drawing with SDL's (\S+) renderer/.exec(m.text());
    if (drawn) renderer = drawn[1];
  });
  watch(page, consoleErrors);
  await page.goto(url);
  await ready(page);
  check('the page loads and the game starts', true, `SDL's ${renderer || 'unknown'} renderer`);
  const cdp = await context.newCDPSession(page);
  const game = gameOn(page, cdp);
  const { advance } = game;

  const shots = [];
  await game.play(script, async (name) => {
    const canvas = await page.$('#canvas');
    await canvas.screenshot({ path: path.join(webDir, name) });
    shots.push(name);
  });
  // The title is the first thing the player taps: its scene must have started in the page.
  const webLines = await page.evaluate(() => Module.events);
  fs.writeFileSync(path.join(webDir, 'events.jsonl'), webLines.join('\n') + '\n');
  const webScenes = sceneEvents(webLines);
  check('the title screen shows', webScenes.some((s) => s.includes('"MainScreen"') && s.includes('"start"')),
    webScenes.length ? '' : 'no scene events at all');

  const nativeLines = fs.readFileSync(path.join(nativeDir, 'events.jsonl'), 'utf8').split('\n').filter(Boolean);
  const nativeScenes = sceneEvents(nativeLines);
  const same = JSON.stringify(webScenes) === JSON.stringify(nativeScenes);
  let detail = '';
  if (!same) {
    const i = webScenes.findIndex((s, k) => s !== nativeScenes[k]);
    const at = i < 0 ? Math.min(webScenes.length, nativeScenes.length) : i;
    detail = `first difference at #${at}: web ${webScenes[at] || '(none)'} / native ${nativeScenes[at] || '(none)'}`;
  }
  check(`the same ${nativeScenes.length} scene events as the native run`, same, detail);

  for (const name of shots) {
    const load = (f) => 'data:image/png;base64,' + fs.readFileSync(f).toString('base64');
    const diff = await page.evaluate(async ([a, b, tol]) => {
      const pixels = async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        const c = new OffscreenCanvas(img.width, img.height);
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return { w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data };
      };
      const [p, q] = [await pixels(a), await pixels(b)];
      if (p.w !== q.w || p.h !== q.h) return { size: `${p.w}x${p.h} against ${q.w}x${q.h}` };
      let differing = 0, sum = 0;
      for (let i = 0; i < p.d.length; i += 4) {
        let worst = 0;
        for (let k = 0; k < 3; ++k) {
          const d = Math.abs(p.d[i + k] - q.d[i + k]);
          sum += d;
          worst = Math.max(worst, d);
        }
        if (worst > tol) ++differing;
      }
      const n = p.w * p.h;
      return { share: differing / n, mean: sum / (3 * n) };
    }, [load(path.join(webDir, name)), load(path.join(nativeDir, name)), kChannelTolerance]);
    if (diff.size) {
      check(`screenshot ${name} matches the native one`, false, `sizes differ: ${diff.size}`);
      continue;
    }
    const ok = diff.share <= kMaxDifferingShare && diff.mean <= kMaxMeanDifference;
    check(`screenshot ${name} matches the native one`, ok,
      `${(diff.share * 100).toFixed(2)}% of pixels differ, mean difference ${diff.mean.toFixed(2)}`);
  }

  // The settings written on the first run are read back from IndexedDB after a reload, so the
  // game does not write its first-run defaults again.
  await page.waitForFunction(() => !window.tovaniSaving, null, { timeout: 10000 });
  await page.reload();
  await page.waitForFunction(() => window.tovaniReady === true, null, { timeout: kLoadTimeoutMs });
  const reloaded = await page.evaluate(() => ({
    stored: Module.events.filter((l) => l.includes('"event":"store"')).length,
    file: (() => { try { return Module.FS.readFile('/data/settings.txt', { encoding: 'utf8' }); } catch (e) { return ''; } })(),
  }));
  check('the settings survive a reload', reloaded.stored === 0 && reloaded.file.includes('FirstTime_Enter'),
    `${reloaded.stored} settings written again; settings file ${reloaded.file ? 'present' : 'missing'}`);

  // A hidden page is the game in the background: the sound goes down, and back up when shown.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const volumesSince = (from) => page.evaluate((n) => Module.events.slice(n)
    .map((l) => JSON.parse(l)).filter((e) => e.call === 'setEffectsVolume').map((e) => e.volume), from);
  let mark = await page.evaluate(() => Module.events.length);
  await setHidden(true);
  await advance(1);
  const hiddenVolumes = await volumesSince(mark);
  mark = await page.evaluate(() => Module.events.length);
  await setHidden(false);
  await advance(1);
  const shownVolumes = await volumesSince(mark);
  check('a hidden page quiets the game and a shown one brings the sound back',
    hiddenVolumes.length === 1 && hiddenVolumes[0] < 0.01 && shownVolumes.length === 1 && shownVolumes[0] === 1,
    `effects volume hidden ${JSON.stringify(hiddenVolumes)}, shown ${JSON.stringify(shownVolumes)}`);

  // A finger works as the mouse does: from the title, a touch on Play opens the level strip.
  await advance(Math.round(kTitleSeconds * kFps));
  const play = await game.node('playButton');
  if (play) {
    mark = await page.evaluate(() => Module.events.length);
    await game.touch(play);
    await advance(Math.round(kAfterTapSeconds * kFps));
    const scenes = sceneEvents(await page.evaluate((n) => Module.events.slice(n), mark));
    check('a touch on Play opens the level strip', scenes.some((e) => e.includes('"LevelScreen"')),
      scenes.length ? '' : 'no scene change');
  } else {
    check('a touch on Play opens the level strip', false, 'no playButton on screen');
  }
}

async function main() {
  const script = parseScript(fs.readFileSync(scriptFile, 'utf8'));
  fs.mkdirSync(path.join(outDir, 'web'), { recursive: true });
  const server = await serve(buildDir);
  const base = `http://127.0.0.1:${server.address().port}/tovani.html`;
  const url = `${base}?seed=${kSeed}&manual&events`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovani-chromium-'));
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const common = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) common.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: [...common, '--autoplay-policy=no-user-gesture-required'],
    viewport: { width: kWidth, height: kHeight }, deviceScaleFactor: 1, hasTouch: true,
  });
  const consoleErrors = [];
  try {
    await nativeComparison(context, url, script, consoleErrors);
  } finally {
    check('no errors on the console', consoleErrors.length === 0, consoleErrors.slice(0, 5).join(' | '));
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  // A family's tablet, in a browser that holds sound back until the player acts, as Chrome does
  // by default (this Chromium's user-gesture-required lets a page's own audio start unasked).
  const launch = { executablePath, headless: true,
    args: [...common, '--autoplay-policy=document-user-activation-required'] };
  const browser = await chromium.launch(launch);
  try {
    const errors = [];
    errors.push(...await installOfflineUpdate(launch, server, base));
    errors.push(...await pageShapesAndSound(browser, base));
    errors.push(...await pictureDownload(browser, base));
    errors.push(...await monkeyInPage(browser, base));
    check('no errors on the console of the tablet\'s pages', errors.length === 0, errors.slice(0, 5).join(' | '));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  check('the browser run', false, e.message);
}).finally(() => {
  const failed = results.filter((r) => !r.ok).length;
  console.log(`web-test: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
});
