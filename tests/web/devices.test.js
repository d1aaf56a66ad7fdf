// The page on the devices and in the ways a player meets it: phone-sized screens held either
// way, taps and clicks on the picture, new runs without a new document, fullscreen kept, a
// stored folder that fails, mod folders, odd and oversized files, the keyboard alone, frames
// drawn only when they changed, and the installed app that starts offline.

import assert from 'node:assert/strict';
import {
  copyFileSync,
  cpSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  truncateSync,
  writeFileSync,
} from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  demoCopy,
  demoData,
  dumpingRun,
  dumpOfPage,
  engineRunning,
  exitStatus,
  firstDifference,
  launchBrowser,
  nativeDump,
  pageAddress,
  pageTests,
  scratchFolder,
  serveSite,
  site,
} from './support.js';

const session = pageTests();
const scratch = scratchFolder('devices');

async function logHas(page, pattern) {
  await page.waitForFunction(
    (source) => new RegExp(source, 'm').test(document.getElementById('log').textContent),
    { timeout: 30000 },
    pattern.source,
  );
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Where the page's parts lie, for a layout check.
function layoutOf(page) {
  return page.evaluate(() => {
    const shown = (node) => node.getClientRects().length > 0;
    const parts = [...document.querySelectorAll('#canvas, #controls > *, #fire-button, #source')]
      .filter(shown)
      .map((node) => ({
        id: node.id || node.textContent.trim().slice(0, 20),
        ...node.getBoundingClientRect().toJSON(),
      }));
    const canvas = document.getElementById('canvas');
    return {
      parts,
      scrollWidth: document.documentElement.scrollWidth,
      width: window.innerWidth,
      height: window.innerHeight,
      smooth: canvas.classList.contains('smooth'),
      fireButton: shown(document.getElementById('fire-button'))
        ? document.getElementById('fire-button').getBoundingClientRect().toJSON()
        : null,
    };
  });
}

const screens = [
  { name: 'a small phone upright', width: 360, height: 640, touch: true, side: false },
  { name: 'a phone upright', width: 390, height: 844, touch: true, side: false },
  { name: 'a phone sideways', width: 844, height: 390, touch: true, side: true },
  { name: 'a small window', width: 800, height: 600, touch: false, side: false },
  { name: 'a low wide window', width: 1400, height: 500, touch: false, side: true },
];

for (const screen of screens) {
  test(`on ${screen.name} (${screen.width} x ${screen.height}) everything lies inside the viewport`, async () => {
    await session.withPage(async ({ page }) => {
      await page.setViewport({
        width: screen.width,
        height: screen.height,
        deviceScaleFactor: 1,
        isMobile: screen.touch,
        hasTouch: screen.touch,
      });
      await page.goto(session.url);
      await engineRunning(page);
      const layout = await layoutOf(page);
      assert.ok(
        layout.scrollWidth <= layout.width,
        `the page scrolls sideways: ${layout.scrollWidth}`,
      );
      for (const part of layout.parts)
        assert.ok(
          part.left >= 0 && part.right <= layout.width,
          `${part.id} is cut off: ${JSON.stringify(part)}`,
        );
      const canvas = layout.parts.find((part) => part.id === 'canvas');
      assert.ok(
        Math.abs(canvas.width / canvas.height - 1.6) < 0.01,
        `16:10, not ${canvas.width} x ${canvas.height}`,
      );
      assert.ok(canvas.bottom <= layout.height, 'the whole picture is in sight');
      // A whole factor where one fits, else the largest size that fits, smoothed.
      assert.equal(layout.smooth, canvas.width < 640);
      if (canvas.width >= 640) assert.ok(Number.isInteger(canvas.width / 640));
      else assert.ok(canvas.width >= (screen.side ? 0.5 : 0.9) * Math.min(screen.width - 16, 640));
      // Beside the picture on a touch screen held sideways, never over it.
      assert.equal(layout.fireButton !== null, screen.touch && screen.side);
      if (layout.fireButton) {
        assert.ok(layout.fireButton.left >= canvas.right, 'the fire button covers the picture');
        assert.ok(
          layout.fireButton.right <= layout.width && layout.fireButton.bottom <= layout.height,
        );
      }
    });
  });
}

test('a phone turned sideways and back lays the page out again each time', async () => {
  await session.withPage(async ({ page }) => {
    const hold = (width, height) =>
      page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await hold(390, 844);
    await page.goto(session.url);
    await engineRunning(page);
    const upright = await layoutOf(page);
    // The page sizes the picture again on the resize that follows the turn. Until it has, a
    // phone's browser widens its layout to a picture that no longer fits.
    const turned = async (width, height, sideways) => {
      const before = await page.$eval('#canvas', (canvas) => canvas.style.width);
      await hold(width, height);
      await page.waitForFunction(
        (wanted, side, old) => {
          const button = getComputedStyle(document.getElementById('fire-button')).display;
          const canvas = document.getElementById('canvas');
          const box = canvas.getBoundingClientRect();
          const fits = box.right <= wanted && box.bottom <= window.innerHeight;
          const resized = canvas.style.width !== old;
          return window.innerWidth === wanted && (button !== 'none') === side && fits && resized;
        },
        { timeout: 5000 },
        width,
        sideways,
        before,
      );
    };
    await turned(844, 390, true);
    const sideways = await layoutOf(page);
    await turned(390, 844, false);
    const back = await layoutOf(page);
    const canvasOf = (layout) => layout.parts.find((part) => part.id === 'canvas');
    for (const layout of [upright, sideways, back]) {
      const canvas = canvasOf(layout);
      assert.ok(
        canvas.right <= layout.width && canvas.bottom <= layout.height,
        JSON.stringify(canvas),
      );
      assert.ok(layout.scrollWidth <= layout.width);
    }
    // Sideways the height limits the picture, and the controls are beside it.
    assert.ok(canvasOf(sideways).height > canvasOf(upright).height);
    assert.ok(canvasOf(sideways).height >= 0.85 * (390 - 16));
    assert.deepEqual(canvasOf(back), canvasOf(upright));
  });
});

// Each run is a fresh instance of the engine; the old ones must not stay in memory.
test('the runs a page has stopped are released', async () => {
  await session.withPage(async ({ page }) => {
    await page.evaluateOnNewDocument(() => {
      window.released = 0;
      const registry = new FinalizationRegistry(() => ++window.released);
      let factory;
      Object.defineProperty(window, 'createSablewind', {
        configurable: true,
        get: () => factory,
        set: (made) => {
          factory = async (...rest) => {
            const instance = await made(...rest);
            registry.register(instance, 'run');
            return instance;
          };
        },
      });
    });
    await page.goto(session.url);
    await engineRunning(page);
    for (const level of ['2', '3', '4', '5']) {
      await page.select('#level', level);
      await logHas(page, new RegExp(`^Command line: --data /demo --fire rctrl ${level}$`));
      await engineRunning(page);
    }
    const protocol = await page.createCDPSession();
    for (let tries = 0; tries < 20 && (await page.evaluate(() => window.released)) < 4; ++tries) {
      await protocol.send('HeapProfiler.collectGarbage');
      await sleep(100);
    }
    assert.equal(await page.evaluate(() => window.released), 4);
  });
});

test('4:3 chosen in the page shapes the picture, with the same frames', async () => {
  await session.withPage(async ({ page }) => {
    await page.goto(session.url);
    await engineRunning(page);
    const before = await page.evaluate(() => document.documentElement.dataset.loads);
    await page.select('#aspect', '4:3');
    const box = await (await page.$('#canvas')).boundingBox();
    assert.equal(box.width / box.height, 4 / 3);
    assert.ok(Number.isInteger(box.width / 640));
    assert.equal(await page.evaluate(() => document.documentElement.dataset.loads), before);
  });
});

// The logos, then the title ended by the first tap and room 1 left by the second: the last
// frame is room 2 whichever passes the taps came in (the bars have settled by then).
for (const way of ['tap', 'click']) {
  test(`a ${way} on the picture releases the fire key: two of them step to room 2`, async () => {
    await session.withPage(async ({ page, messages }) => {
      const touch = way === 'tap';
      await page.setViewport({
        width: 390,
        height: 844,
        deviceScaleFactor: 1,
        isMobile: touch,
        hasTouch: touch,
      });
      await page.goto(dumpingRun(session.url, ['2', '--skip-logos', '--close', '600']));
      await engineRunning(page);
      const box = await (await page.$('#canvas')).boundingBox();
      const press = () =>
        touch
          ? page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2)
          : page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await press();
      await sleep(1500);
      await press();
      assert.equal(await exitStatus(page), 0, messages.join('\n'));
      const expected = nativeDump([
        '2',
        '--skip-logos',
        '--frames',
        '600',
        '--release',
        '20:fire',
        '--release',
        '170:fire',
      ]);
      assert.notEqual(
        firstDifference(
          expected,
          nativeDump(['2', '--skip-logos', '--frames', '600', '--release', '20:fire']),
        ),
        null,
        'one fire should show another room',
      );
      assert.equal(firstDifference(await dumpOfPage(page), expected), null);
    });
  });
}

test('the fire button for thumbs fires too', async () => {
  await session.withPage(async ({ page, messages }) => {
    await page.setViewport({
      width: 844,
      height: 390,
      deviceScaleFactor: 1,
      isMobile: true,
      hasTouch: true,
    });
    await page.goto(dumpingRun(session.url, ['4', '--close', '560']));
    await engineRunning(page);
    const button = await (await page.$('#fire-button')).boundingBox();
    await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    const expected = nativeDump(['4', '--frames', '560', '--release', '100:fire']);
    assert.equal(firstDifference(await dumpOfPage(page), expected), null);
  });
});

test('fullscreen stays on when a choice starts a new run', async () => {
  await session.withPage(async ({ page }) => {
    await page.goto(session.url);
    await engineRunning(page);
    await page.click('#fullscreen');
    const allowed = await page
      .waitForFunction(() => document.fullscreenElement?.id === 'screen', { timeout: 3000 })
      .then(() => true)
      .catch(() => false);
    if (!allowed) {
      console.log('this browser gives no fullscreen here: only the new run is checked');
    }
    await page.evaluate(() => (window.sameDocument = true));
    await page.select('#level', '3');
    await logHas(page, /^Command line: --data \/demo --fire rctrl 3$/);
    await engineRunning(page);
    assert.equal(await page.evaluate(() => window.sameDocument), true);
    if (allowed) assert.equal(await page.evaluate(() => document.fullscreenElement?.id), 'screen');
    // In fullscreen the canvas fills the screen's height or width at a whole factor.
    const box = await (await page.$('#canvas')).boundingBox();
    assert.ok(box.width >= 640);
  });
});

test('a stored folder that fails offers the demo and forgetting it, and the layout stays', async () => {
  const folder = demoCopy(scratch, 'Cut short');
  truncateSync(join(folder, 'Game'), 100);
  await session.withPage(async ({ page }) => {
    await page.goto(session.url);
    await engineRunning(page);
    const before = await (await page.$('#canvas')).boundingBox();
    await page.evaluate(() => (document.title = 'sablewind'));
    await (await page.$('#folder')).uploadFile(folder);
    assert.equal(await exitStatus(page), 1);
    // The next visit finds it stored, and it fails again.
    await page.reload();
    assert.equal(await exitStatus(page), 1);
    const shown = await page.evaluate(() => ({
      error: document.getElementById('error').textContent,
      errorHidden: document.getElementById('error').hidden,
      source: document.getElementById('source').textContent,
      buttons: ['play-demo', 'forget-failed'].map((id) => document.getElementById(id).hidden),
    }));
    assert.equal(shown.errorHidden, false);
    assert.match(shown.error, /cannot read the game's data: Game/);
    assert.doesNotMatch(shown.error, /--data|\/game|sablewind:/);
    assert.match(shown.error, /Found \d+ files: .*Game/);
    assert.match(shown.source, /could not be played/);
    assert.doesNotMatch(shown.source, /Playing/);
    assert.deepEqual(shown.buttons, [false, false]);
    assert.deepEqual(await (await page.$('#canvas')).boundingBox(), before, 'the picture moved');

    await page.evaluate(() => (document.title = 'sablewind'));
    await page.click('#play-demo');
    await logHas(page, /^Command line: --data \/demo /);
    await engineRunning(page);
    assert.equal(await page.$eval('#error', (box) => box.hidden), true);
    assert.match(
      await page.$eval('#source', (line) => line.textContent),
      /Playing the demo data set/,
    );
    assert.equal(await page.evaluate(() => engine._sablewindRunning()), 1);

    // Still stored: the next visit fails again, until the files are forgotten.
    await page.reload();
    assert.equal(await exitStatus(page), 1);
    await page.click('#forget-failed');
    await logHas(page, /^Command line: --data \/demo /);
    await engineRunning(page);
    await page.reload();
    await engineRunning(page);
    assert.match(
      await page.$eval('#source', (line) => line.textContent),
      /Playing the demo data set/,
    );
    assert.equal(await page.$eval('#error', (box) => box.hidden), true);
    assert.equal(await page.$eval('#forget', (button) => button.hidden), true);
  });
});

test('mod folders lie over the demo as --mod does natively, the last on top, until forgotten', async () => {
  // The first mod shows the second logo in place of the first; the second puts the first back.
  const first = join(scratch, 'Swapped logo');
  const second = join(scratch, 'Logo back');
  for (const folder of [first, second])
    cpSync(join(demoData, 'Disk1'), join(folder, 'Disk1'), { recursive: true });
  copyFileSync(join(demoData, 'Corvane'), join(first, 'Tessary'));
  copyFileSync(join(demoData, 'Tessary'), join(second, 'TESSARY'));
  const words = ['--frames', '60'];
  const plain = nativeDump(words);
  const modded = nativeDump(['--mod', first, ...words]);
  assert.notEqual(firstDifference(plain, modded), null, 'the mod should change the logo');
  await session.withPage(async ({ page, messages }) => {
    await page.goto(dumpingRun(session.url, words));
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    for (const [folder, expected] of [
      [first, modded],
      [second, nativeDump(['--mod', first, '--mod', second, ...words])],
    ]) {
      await page.evaluate(() => (document.title = 'sablewind'));
      await (await page.$('#mod-folder')).uploadFile(folder);
      assert.equal(await exitStatus(page), 0, messages.join('\n'));
      assert.equal(firstDifference(await dumpOfPage(page), expected), null, folder);
    }
    assert.match(await page.$eval('#source', (line) => line.textContent), /2 mod folders/);
    await page.evaluate(() => (document.title = 'sablewind'));
    await page.reload();
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    assert.match(
      await page.$eval('#log', (area) => area.textContent),
      /--mod \/mods\/1 --mod \/mods\/2/,
    );
    await page.evaluate(() => (document.title = 'sablewind'));
    await page.click('#forget-mods');
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    assert.equal(firstDifference(await dumpOfPage(page), plain), null);
    assert.equal(await page.$eval('#forget-mods', (button) => button.hidden), true);
  });
});

test('odd and oversized picked files are named and left out, and the rest plays', async () => {
  const folder = demoCopy(scratch, 'With odd files');
  writeFileSync(join(folder, 'Game\\x'), 'not a game');
  writeFileSync(join(folder, 'huge.iso'), '');
  truncateSync(join(folder, 'huge.iso'), 16777228);
  writeFileSync(join(folder, 'Disk1', 'just the limit'), '');
  truncateSync(join(folder, 'Disk1', 'just the limit'), 16777227);
  const words = ['--frames', '60'];
  await session.withPage(async ({ page, messages }) => {
    await page.evaluateOnNewDocument(() => {
      window.filesRead = [];
      const read = File.prototype.arrayBuffer;
      File.prototype.arrayBuffer = function () {
        window.filesRead.push(this.name);
        return read.call(this);
      };
    });
    await page.goto(dumpingRun(session.url, words));
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    await page.evaluate(() => (document.title = 'sablewind'));
    await (await page.$('#folder')).uploadFile(folder);
    assert.equal(await exitStatus(page), 0, await page.$eval('#log', (area) => area.textContent));
    const notice = await page.$eval('#notice', (line) => line.textContent);
    assert.match(notice, /"Game\\\\x" \(a backslash/);
    assert.match(notice, /"huge\.iso" \(16 MB; the engine reads no file over 16 MB\)/);
    assert.doesNotMatch(notice, /just the limit/);
    const read = await page.evaluate(() => window.filesRead);
    assert.ok(!read.includes('huge.iso'), 'the oversized file was read');
    assert.ok(read.includes('just the limit'));
    assert.equal(firstDifference(await dumpOfPage(page), nativeDump(words, folder)), null);
  });
});

test('a screenshot from the command line alone downloads nothing', async () => {
  const downloads = mkdtempSync(join(scratch, 'downloads-'));
  await session.withPage(async ({ page, context, messages }) => {
    const protocol = await session.browser.target().createCDPSession();
    await protocol.send('Browser.setDownloadBehavior', {
      behavior: 'allow',
      downloadPath: downloads,
      browserContextId: context.id,
    });
    await page.goto(pageAddress(session.url, { args: '--release 1:f12 --frames 5' }));
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    await sleep(1000);
    assert.deepEqual(readdirSync(downloads), []);
    assert.match(await page.$eval('#log', (area) => area.textContent), /not downloaded/);
  });
});

test('the keyboard alone reaches every control, each with a visible focus, and uses them', async () => {
  await session.withPage(async ({ page }) => {
    await page.goto(session.url);
    await engineRunning(page);
    const controls = await page.evaluate(() =>
      [...document.querySelectorAll('button, select, input, #canvas, #log')]
        .filter((node) => node.getClientRects().length > 0 || node.classList.contains('unseen'))
        .filter((node) => !node.closest('[hidden]') && getComputedStyle(node).display !== 'none')
        .map((node) => node.id),
    );
    for (const wanted of [
      'canvas',
      'fullscreen',
      'screenshot',
      'level',
      'fire',
      'aspect',
      'skip-logos',
      'folder',
      'mod-folder',
    ])
      assert.ok(controls.includes(wanted), `${wanted} is not on the page`);
    await page.evaluate(() => document.activeElement?.blur());
    const reached = new Set();
    for (let step = 0; step < 2 * controls.length && reached.size < controls.length; ++step) {
      await page.keyboard.press('Tab');
      const focus = await page.evaluate(() => {
        const node = document.activeElement;
        const marked = node.classList.contains('unseen') ? node.closest('label') : node;
        const style = getComputedStyle(marked);
        return {
          id: node.id,
          outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0,
        };
      });
      if (!focus.id) continue;
      reached.add(focus.id);
      assert.ok(focus.outline, `${focus.id} shows no focus`);
    }
    assert.deepEqual([...reached].sort(), [...controls].sort());

    // The letters are fire keys too.
    const letters = await page.$$eval('#fire option', (options) =>
      options.map((option) => option.value),
    );
    assert.ok('abcdefghijklmnopqrstuvwxyz'.split('').every((letter) => letters.includes(letter)));
    // A level chosen with the arrow keys, the logos skipped with Space.
    await page.focus('#level');
    await page.keyboard.press('ArrowDown');
    await logHas(page, /^Command line: --data \/demo --fire rctrl 2$/);
    await engineRunning(page);
    await page.focus('#skip-logos');
    await page.keyboard.press('Space');
    await logHas(page, /^Command line: --data \/demo --fire rctrl --skip-logos 2$/);
  });
});

test('a still picture is not drawn again, and a resize draws it once more', async () => {
  await session.withPage(async ({ page }) => {
    await page.evaluateOnNewDocument(() => {
      window.draws = 0;
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...rest) {
        if (this.canvas.id === 'canvas') ++window.draws;
        return put.apply(this, rest);
      };
    });
    // The first logo is held for 100 passes (a second) after its quick fade-in.
    await page.goto(session.url);
    await engineRunning(page);
    await sleep(250);
    const held = await page.evaluate(() => window.draws);
    assert.ok(held >= 1, 'the logo was never drawn');
    await sleep(400);
    assert.equal(await page.evaluate(() => window.draws), held, 'the held logo was drawn again');
    await page.setViewport({ width: 900, height: 700, deviceScaleFactor: 1 });
    await page.waitForFunction((before) => window.draws > before, { timeout: 2000 }, held);
  });
});

// The app as installed: Chromium's own verdict, and a later visit with no network, on the
// stored game folder.
test('the page is installable and a later visit starts offline, on the stored folder', async () => {
  const server = await serveSite();
  const chromium = await launchBrowser();
  const folder = demoCopy(scratch, 'Offline game');
  rmSync(join(folder, 'Tessary'));
  const words = ['--frames', '60'];
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1 });
    await page.goto(dumpingRun(server.url, words));
    assert.equal(await exitStatus(page), 0);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => (await caches.keys()).length === 1, { timeout: 30000 });
    const protocol = await page.createCDPSession();
    const { installabilityErrors } = await protocol.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { errors } = await protocol.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    await page.evaluate(() => (document.title = 'sablewind'));
    await (await page.$('#folder')).uploadFile(folder);
    assert.equal(await exitStatus(page), 0);

    server.close();
    await page.setOfflineMode(true);
    await page.reload();
    assert.equal(await exitStatus(page), 0);
    assert.match(await page.$eval('#source', (line) => line.textContent), /your game files/);
    assert.equal(firstDifference(await dumpOfPage(page), nativeDump(words, folder)), null);
  } finally {
    await chromium.close();
    server.close();
  }
});

// A new version of the site, as the next build writes it: another page and another version in
// the service worker. The visit after it was published caches it in place of the old one.
test('a new version of the site replaces the cached one on the next visit', async () => {
  const copy = join(scratch, 'site');
  cpSync(site, copy, { recursive: true });
  const server = await serveSite(copy);
  const chromium = await launchBrowser();
  const cached = (page) => page.evaluate(async () => (await caches.keys()).join(' '));
  try {
    const page = await chromium.browser.newPage();
    await page.goto(server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => (await caches.keys()).length === 1, { timeout: 30000 });
    const first = await cached(page);

    const index = join(copy, 'index.html');
    writeFileSync(
      index,
      readFileSync(index, 'utf8').replace('<html lang="en">', '<html lang="en" data-next="yes">'),
    );
    const worker = join(copy, 'service-worker.js');
    writeFileSync(
      worker,
      readFileSync(worker, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"),
    );
    await page.reload();
    await page.waitForFunction(async () => (await caches.keys()).join(' ') === 'sablewind-next', {
      timeout: 30000,
    });
    assert.notEqual(first, 'sablewind-next');

    server.close();
    await page.setOfflineMode(true);
    await page.reload();
    await engineRunning(page);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.next), 'yes');
  } finally {
    await chromium.close();
    server.close();
  }
});
