// Plays the web build in headless Chromium, command by command as the native headless driver
// played the same script, and compares the two: screenshots (small tolerance), scene events,
// and no errors on the page's console.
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
                 '.data': 'application/octet-stream' };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(dir, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function sceneEvents(lines) {
  return lines.map((l) => JSON.parse(l)).filter((e) => e.event === 'scene')
    .map((e) => { const { event, ...rest } = e; return JSON.stringify(rest); });
}

async function main() {
  const script = parseScript(fs.readFileSync(scriptFile, 'utf8'));
  const webDir = path.join(outDir, 'web');
  const nativeDir = path.join(outDir, 'native');
  fs.mkdirSync(webDir, { recursive: true });
  const server = await serve(buildDir);
  const url = `http://127.0.0.1:${server.address().port}/tovani.html?seed=${kSeed}&manual&events`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovani-chromium-'));
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args, viewport: { width: kWidth, height: kHeight },
    deviceScaleFactor: 1, hasTouch: true,
  });
  const consoleErrors = [];
  try {
    const page = context.pages()[0] || await context.newPage();
    let renderer = '';
    page.on('console', (m) => {
      if (m.type() === 'error') consoleErrors.push(m.text());
      const drawn = /drawing with SDL's (\S+) renderer/.exec(m.text());
      if (drawn) renderer = drawn[1];
    });
    page.on('pageerror', (e) => consoleErrors.push(String(e)));
    page.on('response', (r) => { if (r.status() >= 400) consoleErrors.push(`${r.status()} for ${r.url()}`); });
    await page.goto(url);
    await page.waitForFunction(() => window.tovaniReady === true, null, { timeout: kLoadTimeoutMs });
    check('the page loads and the game starts', true, `SDL's ${renderer || 'unknown'} renderer`);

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
    const shots = [];
    for (const c of script) {
      if (c.word === 'wait') {
        await advance(Math.round(Number(c.args[0]) * kFps));
      } else if (c.word === 'tap') {
        await tap(await canvasPoint('layer', c.args.map(Number)));
      } else if (c.word === 'tapnode') {
        const name = c.args.join(' ');
        const p = await canvasPoint('node', name);
        check(`line ${c.line}: "${name}" is on screen to tap`, p !== null);
        if (!p) break;
        await tap(p);
      } else if (c.word === 'shot') {
        const canvas = await page.$('#canvas');
        await canvas.screenshot({ path: path.join(webDir, c.args[0]) });
        shots.push(c.args[0]);
      } else {
        throw new Error(`line ${c.line}: the browser test does not play "${c.word}"`);
      }
    }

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
    const play = await canvasPoint('node', 'playButton');
    if (play) {
      mark = await page.evaluate(() => Module.events.length);
      const cdp = await context.newCDPSession(page);
      const finger = [{ x: Math.round(play.x), y: Math.round(play.y), id: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger });
      await advance(1);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await advance(Math.round(kAfterTapSeconds * kFps));
      const scenes = sceneEvents(await page.evaluate((n) => Module.events.slice(n), mark));
      check('a touch on Play opens the level strip', scenes.some((e) => e.includes('"LevelScreen"')),
        scenes.length ? '' : 'no scene change');
    } else {
      check('a touch on Play opens the level strip', false, 'no playButton on screen');
    }
  } finally {
    check('no errors on the console', consoleErrors.length === 0, consoleErrors.slice(0, 5).join(' | '));
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  check('the browser run', false, e.message);
}).finally(() => {
  const failed = results.filter((r) => !r.ok).length;
  console.log(`web-test: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
});
