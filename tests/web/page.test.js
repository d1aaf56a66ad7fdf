// The page as a player meets it, driven through the DevTools protocol: real key presses, a
// gamepad, the folder picker and a drop, an error in the picked data, the magnified canvas, the
// screenshot button, the level chosen in the page, and the benchmark mode.

import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  benchmarkPage,
  demoCopy,
  demoData,
  dumpingRun,
  dumpOfPage,
  engineRunning,
  exitStatus,
  firstDifference,
  nativeDump,
  pageAddress,
  pageTests,
  readPng,
  scratchFolder,
} from './support.js';

const session = pageTests();
const scratch = scratchFolder('page');

// The files of a finished download in the folder (waits up to ten seconds for one).
async function downloaded(folder) {
  for (let waited = 0; waited < 10000; waited += 100) {
    const files = readdirSync(folder);
    if (files.length > 0 && !files.some((name) => name.endsWith('.crdownload'))) return files;
    await new Promise((done) => setTimeout(done, 100));
  }
  return readdirSync(folder);
}

// A copy of the demo data set whose folders and files are named in other letter cases, as they
// may come off old disks.
function demoCopyInOtherCase() {
  const copy = demoCopy(scratch, 'My Game');
  renameSync(join(copy, 'Game'), join(copy, 'GAME'));
  renameSync(join(copy, 'Disk1'), join(copy, 'DISK1'));
  for (const name of readdirSync(join(copy, 'Disk2')))
    renameSync(join(copy, 'Disk2', name), join(copy, 'Disk2', name.toUpperCase()));
  return copy;
}

test('a real press of right Ctrl during the logos ends the title at once', async () => {
  // Paced, so that the logos last seconds; the close makes the run end at a known pass.
  const words = ['4', '--close', '560'];
  await session.withPage(async ({ page, messages }) => {
    await page.goto(dumpingRun(session.url, words));
    await engineRunning(page);
    await page.keyboard.press('ControlRight');
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    const shown = await dumpOfPage(page);
    const titleEnded = nativeDump(['4', '--frames', '560', '--release', '100:fire']);
    const titleShown = nativeDump(['4', '--frames', '560']);
    assert.notEqual(firstDifference(titleEnded, titleShown), null, 'the two runs should differ');
    assert.equal(firstDifference(shown, titleEnded), null);
  });
});

test('mouse motion over the game does not hold up the key releases', async () => {
  const words = ['3', '--close', '560'];
  await session.withPage(async ({ page, messages }) => {
    await page.goto(dumpingRun(session.url, words));
    await engineRunning(page);
    // Far more motion than the passes of the logos could take one event at a time.
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      for (let step = 0; step < 2000; ++step) {
        const at = { clientX: 20 + (step % 600), clientY: 20 + (step % 300), bubbles: true };
        canvas.dispatchEvent(new MouseEvent('mousemove', at));
      }
    });
    await page.keyboard.press('ControlRight');
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    const expected = nativeDump(['3', '--frames', '560', '--release', '100:fire']);
    assert.equal(firstDifference(await dumpOfPage(page), expected), null);
  });
});

// The run of a command line in the address has ended; the page's title is set back so that the
// next run's end can be waited for.
async function firstRunEnded(page, messages) {
  assert.equal(await exitStatus(page), 0, messages.join('\n'));
  await page.evaluate(() => (document.title = 'sablewind'));
}

test('the picked game folder is kept and the engine starts again on it', async () => {
  const folder = demoCopyInOtherCase();
  const words = ['2', '--frames', '700', '--release', '600:fire', '--release', '650:fire'];
  await session.withPage(async ({ page, messages }) => {
    await page.goto(dumpingRun(session.url, words));
    await firstRunEnded(page, messages);
    await (await page.$('#folder')).uploadFile(folder);
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    assert.match(await page.$eval('#source', (line) => line.textContent), /your game files/);
    assert.equal(await page.$eval('#forget', (button) => button.hidden), false);
    assert.equal(firstDifference(await dumpOfPage(page), nativeDump(words, folder)), null);
    // Kept: the next visit starts on them.
    await page.reload();
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    assert.match(await page.$eval('#source', (line) => line.textContent), /your game files/);
    assert.equal(firstDifference(await dumpOfPage(page), nativeDump(words, folder)), null);
  });
});

test("a picked folder without the game image gets the engine's own message and a list of what was found", async () => {
  const folder = join(scratch, 'Not a game');
  cpSync(join(demoData, 'Disk1'), join(folder, 'Disk1'), { recursive: true });
  cpSync(join(demoData, 'Tessary'), join(folder, 'Tessary'));
  await session.withPage(async ({ page }) => {
    await page.goto(session.url);
    await engineRunning(page);
    await (await page.$('#folder')).uploadFile(folder);
    assert.equal(await exitStatus(page), 1);
    const error = await page.$eval('#error', (box) => ({
      hidden: box.hidden,
      text: box.textContent,
    }));
    assert.equal(error.hidden, false);
    // The engine's words, with the page's folder named as the user knows it.
    assert.match(error.text, /no game image found: Game \(the folder holds no file named Game\)/);
    assert.doesNotMatch(error.text, /--data|\/game/);
    assert.match(error.text, /Found 6 files: .*Tessary/);
    assert.match(error.text, /Disk1\/\$00000002/);
  });
});

test('the canvas shows the back buffer magnified, each pixel a block of one colour', async () => {
  const words = ['4', '--frames', '700'];
  await session.withPage(async ({ page, messages }) => {
    await page.goto(dumpingRun(session.url, words));
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    const box = await (await page.$('#canvas')).boundingBox();
    const factor = box.width / 640;
    assert.ok(Number.isInteger(factor) && factor >= 2, `the canvas is ${box.width} pixels wide`);
    assert.equal(box.height, 400 * factor);
    const shot = readPng(await page.screenshot({ clip: box, type: 'png' }));
    const frame = await dumpOfPage(page);
    let mismatches = 0;
    for (let y = 0; y < shot.height; ++y) {
      for (let x = 0; x < shot.width; ++x) {
        const at = (y * shot.width + x) * 3;
        const source = (Math.floor(y / factor) * 640 + Math.floor(x / factor)) * 3;
        if (!shot.pixels.subarray(at, at + 3).equals(frame.pixels.subarray(source, source + 3)))
          ++mismatches;
      }
    }
    assert.equal(
      mismatches,
      0,
      `${mismatches} screen pixels differ from the pixel of the frame they magnify`,
    );
  });
});

test('the benchmark mode prints the frame table with a ratio for every goal', async () => {
  const { table, rows, inSight } = await benchmarkPage(session.browser, session.url);
  console.log(table);
  // A page of its own: the table and none of the game's picture and controls.
  assert.deepEqual(inSight, []);
  assert.deepEqual(
    rows.map((row) => row[0]),
    [...table.matchAll(/^(BM_\w+) +[0-9.]+ us/gm)].map((match) => match[1]),
  );
  assert.ok(rows.length >= 6 && rows.every((row) => /^[0-9.]+$/.test(row[1])));
  for (const name of [
    'BM_memcpyFrame',
    'BM_blitFrame',
    'BM_fadePass',
    'BM_scale2x',
    'BM_pixelDouble',
    'BM_gameStep',
  ])
    assert.match(table, new RegExp(`^${name} +[0-9.]+ us +[0-9.]+x`, 'm'));
  assert.equal(table.match(/: [0-9.]+x, (met|NOT met)$/gm)?.length, 4);
});

test('the screenshot button downloads the back buffer as a PNG', async () => {
  const downloads = mkdtempSync(join(scratch, 'downloads-'));
  await session.withPage(async ({ page, context }) => {
    const protocol = await session.browser.target().createCDPSession();
    await protocol.send('Browser.setDownloadBehavior', {
      behavior: 'allow',
      downloadPath: downloads,
      browserContextId: context.id,
    });
    await page.goto(session.url);
    await engineRunning(page);
    // The first logo is held, unchanged, for a second after its quick fade-in.
    await new Promise((done) => setTimeout(done, 200));
    await page.click('#screenshot');
    const saved = await downloaded(downloads);
    assert.equal(saved.length, 1, `downloaded: ${saved.join(', ')}`);
    assert.match(saved[0], /^sablewind-\d{8}-\d{6}\.png$/);
    const picture = readPng(readFileSync(join(downloads, saved[0])));
    assert.equal(firstDifference(picture, nativeDump(['--frames', '20'])), null);
  });
});

test('the game keys neither scroll the page nor move the focus off the game', async () => {
  await session.withPage(async ({ page }) => {
    await page.setViewport({ width: 700, height: 500, deviceScaleFactor: 1 });
    await page.goto(pageAddress(session.url, { args: '--fire tab' }));
    await engineRunning(page);
    assert.match(await page.$eval('#fire-line', (line) => line.textContent), /Fire: Tab/);
    for (const key of ['ArrowDown', 'Space', 'ArrowRight', 'ControlRight', 'Tab', 'ArrowDown'])
      await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
    // Esc, which ends a native run, stays the browser's.
    await page.keyboard.press('Escape');
    await new Promise((done) => setTimeout(done, 300));
    assert.equal(await page.evaluate(() => engine._sablewindRunning()), 1);
    // Tab as the fire key stays in the game; any other fire key lets Tab reach the controls.
    await page.select('#fire', 'space');
    await engineRunning(page);
    await page.focus('#canvas');
    await page.keyboard.press('Tab');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'canvas');
  });
});

test('a level chosen in the page starts the engine again on that level, in the same document', async () => {
  await session.withPage(async ({ page }) => {
    await page.goto(session.url);
    await engineRunning(page);
    await page.evaluate(() => (window.sameDocument = true));
    const loads = await page.evaluate(() => document.documentElement.dataset.loads);
    await page.select('#level', '5');
    await page.waitForFunction(() =>
      /^Command line: --data \/demo --fire rctrl 5$/m.test(
        document.getElementById('log').textContent,
      ),
    );
    await engineRunning(page);
    assert.equal(await page.$eval('#level', (select) => select.value), '5');
    assert.equal(await page.evaluate(() => window.sameDocument), true);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.loads), loads);
    assert.equal(await page.evaluate(() => engine._sablewindRunning()), 1);
    // Kept for the next visit, which is a new document.
    await page.reload();
    await engineRunning(page);
    assert.equal(await page.$eval('#level', (select) => select.value), '5');
    assert.equal(
      await page.evaluate(() => document.documentElement.dataset.loads),
      String(Number(loads) + 1),
    );
  });
});

test('dropped game files start the engine on them', async () => {
  const words = ['3', '--frames', '650', '--release', '600:fire'];
  const flat = demoCopy(scratch, 'flat');
  for (const disk of ['Disk1', 'Disk2', 'Disk3']) {
    for (const name of readdirSync(join(flat, disk)))
      renameSync(join(flat, disk, name), join(flat, name));
    rmSync(join(flat, disk), { recursive: true });
  }
  const files = readdirSync(flat).map((name) => ({
    name,
    bytes: [...readFileSync(join(flat, name))],
  }));
  await session.withPage(async ({ page, messages }) => {
    await page.goto(dumpingRun(session.url, words));
    await firstRunEnded(page, messages);
    await page.evaluate((dropped) => {
      const transfer = new DataTransfer();
      for (const { name, bytes } of dropped)
        transfer.items.add(new File([new Uint8Array(bytes)], name));
      document.body.dispatchEvent(
        new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }),
      );
    }, files);
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    assert.match(
      await page.$eval('#source', (line) => line.textContent),
      /your game files \(\d+ files/,
    );
    assert.equal(firstDifference(await dumpOfPage(page), nativeDump(words, flat)), null);
  });
});

test('the first button of a gamepad acts as the fire key', async () => {
  const words = ['2', '--close', '560'];
  await session.withPage(async ({ page, messages }) => {
    // A gamepad as the Gamepad API shows one, whose button the test presses and lets go.
    await page.evaluateOnNewDocument(() => {
      const released = () => ({ pressed: false, touched: false, value: 0 });
      const pad = {
        id: 'test pad',
        index: 0,
        connected: true,
        mapping: 'standard',
        timestamp: 1,
        axes: [0, 0, 0, 0],
      };
      pad.buttons = Array.from({ length: 17 }, released);
      window.setTestButton = (pressed) => {
        pad.buttons[0] = { pressed, touched: pressed, value: pressed ? 1 : 0 };
        pad.timestamp += 1;
      };
      navigator.getGamepads = () => [pad, null, null, null];
    });
    await page.goto(dumpingRun(session.url, words));
    await engineRunning(page);
    await page.evaluate(() => window.setTestButton(true));
    await new Promise((done) => setTimeout(done, 200));
    await page.evaluate(() => window.setTestButton(false));
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    assert.equal(
      firstDifference(
        await dumpOfPage(page),
        nativeDump(['2', '--frames', '560', '--release', '100:fire']),
      ),
      null,
    );
  });
});

test('where the browser keeps no files, the picked ones run in place for this visit', async () => {
  const folder = demoCopy(scratch, 'No first logo');
  rmSync(join(folder, 'Tessary'));
  const words = ['--frames', '60'];
  await session.withPage(async ({ page, messages }) => {
    await page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('storage is switched off', 'SecurityError');
      };
    });
    await page.goto(dumpingRun(session.url, words));
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    const demoFrame = await dumpOfPage(page);
    await page.evaluate(() => (document.title = 'sablewind'));
    await (await page.$('#folder')).uploadFile(folder);
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    const log = await page.$eval('#log', (area) => area.textContent);
    assert.match(log, /This browser cannot keep your files \(storage is switched off\)/);
    assert.match(log, /Tessary/);
    const expected = nativeDump(words, folder);
    assert.notEqual(firstDifference(expected, demoFrame), null, 'the two runs should differ');
    assert.equal(firstDifference(await dumpOfPage(page), expected), null);
  });
});
