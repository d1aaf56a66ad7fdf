// The page as a player meets it, driven through the DevTools protocol: a real key press, the
// folder picker, an error in the picked data, the magnified canvas, and the benchmark mode.

import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, renameSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  demoData, dumpOfPage, exitStatus, firstDifference, launchBrowser, nativeDump, openPage, pageAddress, readPng,
  serveSite,
} from './support.js';

let server;
let chromium;
const scratch = mkdtempSync(join(tmpdir(), 'sablewind-page-'));

before(async () => {
  server = await serveSite();
  chromium = await launchBrowser();
});

after(async () => {
  await chromium?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function withPage(work) {
  const opened = await openPage(chromium.browser);
  try {
    await work(opened);
  } finally {
    await opened.context.close();
  }
}

async function engineRunning(page) {
  await page.waitForFunction(() => document.getElementById('progress').hidden, { timeout: 30000 });
}

// A copy of the demo data set whose folders and files are named in other letter cases, as they
// may come off old disks.
function demoCopyInOtherCase() {
  const copy = join(scratch, 'My Game');
  cpSync(demoData, copy, { recursive: true });
  rmSync(join(copy, 'files.json'));
  renameSync(join(copy, 'Game'), join(copy, 'GAME'));
  renameSync(join(copy, 'Disk1'), join(copy, 'DISK1'));
  for (const name of readdirSync(join(copy, 'Disk2'))) renameSync(join(copy, 'Disk2', name), join(copy, 'Disk2', name.toUpperCase()));
  return copy;
}

test('a real press of right Ctrl during the logos ends the title at once', async () => {
  // Paced, so that the logos last seconds; the close makes the run end at a known pass.
  const words = ['4', '--close', '560'];
  await withPage(async ({ page, messages }) => {
    await page.goto(pageAddress(server.url, { args: [...words, '--dump', 'frame.png'].join(' ') }));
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

test('the picked game folder is kept and the engine starts again on it', async () => {
  const folder = demoCopyInOtherCase();
  const words = ['2', '--frames', '700', '--release', '600:fire', '--release', '650:fire'];
  await withPage(async ({ page, messages }) => {
    await page.goto(pageAddress(server.url, { args: [...words, '--dump', 'frame.png'].join(' ') }));
    await engineRunning(page);
    const input = await page.$('#folder');
    await Promise.all([page.waitForNavigation(), input.uploadFile(folder)]);
    assert.equal(await exitStatus(page), 0, messages.join('\n'));
    assert.match(await page.$eval('#source', (line) => line.textContent), /your game files/);
    assert.equal(await page.$eval('#forget', (button) => button.hidden), false);
    assert.equal(firstDifference(await dumpOfPage(page), nativeDump(words, folder)), null);
  });
});

test('a picked folder without the game image gets the engine\'s own message and a list of what was found', async () => {
  const folder = join(scratch, 'Not a game');
  cpSync(join(demoData, 'Disk1'), join(folder, 'Disk1'), { recursive: true });
  cpSync(join(demoData, 'Tessary'), join(folder, 'Tessary'));
  await withPage(async ({ page }) => {
    await page.goto(server.url);
    await engineRunning(page);
    const input = await page.$('#folder');
    await Promise.all([page.waitForNavigation(), input.uploadFile(folder)]);
    assert.equal(await exitStatus(page), 1);
    const error = await page.$eval('#error', (box) => ({ hidden: box.hidden, text: box.textContent }));
    assert.equal(error.hidden, false);
    assert.match(error.text, /sablewind: no game image found \(tried \/game\/Game\)/);
    assert.match(error.text, /Found 6 files: .*Tessary/);
    assert.match(error.text, /Disk1\/\$00000002/);
  });
});

test('the canvas shows the back buffer magnified, each pixel a block of one colour', async () => {
  const words = ['4', '--frames', '700'];
  await withPage(async ({ page, messages }) => {
    await page.goto(pageAddress(server.url, { args: [...words, '--dump', 'frame.png'].join(' ') }));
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
        if (!shot.pixels.subarray(at, at + 3).equals(frame.pixels.subarray(source, source + 3))) ++mismatches;
      }
    }
    assert.equal(mismatches, 0, `${mismatches} screen pixels differ from the pixel of the frame they magnify`);
  });
});

test('the benchmark mode prints the frame table with a ratio for every goal', async () => {
  await withPage(async ({ page, messages }) => {
    await page.goto(pageAddress(server.url, { bench: '' }));
    assert.equal(await exitStatus(page, 120000), 0, messages.join('\n'));
    const table = await page.$eval('#log', (area) => area.textContent);
    console.log(table);
    for (const name of ['BM_memcpyFrame', 'BM_blitFrame', 'BM_fadePass', 'BM_scale2x', 'BM_pixelDouble', 'BM_gameStep'])
      assert.match(table, new RegExp(`^${name} +[0-9.]+ us +[0-9.]+x`, 'm'));
    assert.equal(table.match(/: [0-9.]+x, (met|NOT met)$/gm)?.length, 4);
  });
});
