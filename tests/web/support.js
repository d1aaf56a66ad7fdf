// What the page's tests share: the built page served on 127.0.0.1, Debian's Chromium driven
// through the DevTools protocol, the native engine for the frames to compare with, and a
// reader of the PNGs both write.
//
// SABLEWIND_SITE is the built page (default build-web/site), SABLEWIND_ENGINE the native engine
// (default build-test/sablewind), SABLEWIND_CHROMIUM the browser (default /usr/bin/chromium).

import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { after, before } from 'node:test';

import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = resolve(root, process.env.SABLEWIND_SITE ?? 'build-web/site');
export const nativeEngine = resolve(root, process.env.SABLEWIND_ENGINE ?? 'build-test/sablewind');
export const demoData = join(site, 'demo');
const chromium = process.env.SABLEWIND_CHROMIUM ?? '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// The page's folder (or a copy of it) over HTTP on a free port of 127.0.0.1, as a static host
// would serve it.
export async function serveSite(folder = site) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(folder, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(folder + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      response.writeHead(200, {
        'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
        'Content-Length': body.length,
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  // Closed, it takes no more requests, on open connections either (as a host gone away).
  const close = () => {
    server.close();
    server.closeAllConnections();
  };
  return { url: `http://127.0.0.1:${server.address().port}/`, close };
}

// Headless Chromium with a profile of its own. The sandbox needs a user other than root.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'sablewind-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--force-color-profile=srgb',
    '--disable-dev-shm-usage',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args,
    userDataDir: profile,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page in a context of its own (its own IndexedDB and storage), with its console kept.
export async function openPage(browser, viewport = { width: 1400, height: 1000 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...viewport, deviceScaleFactor: 1 });
  const messages = [];
  page.on('console', (message) => messages.push(message.text()));
  page.on('pageerror', (error) => messages.push(`page error: ${error.message}`));
  return { page, context, messages };
}

// The page served and Chromium started for the tests of one file, both closed after them.
export function pageTests() {
  let server;
  let chromium;
  before(async () => {
    server = await serveSite();
    chromium = await launchBrowser();
  });
  after(async () => {
    await chromium?.close();
    server?.close();
  });
  return {
    get url() {
      return server.url;
    },
    get browser() {
      return chromium.browser;
    },
    // Runs work({ page, context, messages }) on a page of its own.
    async withPage(work) {
      const opened = await openPage(chromium.browser);
      try {
        await work(opened);
      } finally {
        await opened.context.close();
      }
    },
  };
}

// The page's address for a run of the command line that dumps its last frame.
export function dumpingRun(base, words) {
  return pageAddress(base, { args: [...words, '--dump', 'frame.png'].join(' ') });
}

export function pageAddress(base, query) {
  const url = new URL(base);
  for (const [name, value] of Object.entries(query)) url.searchParams.set(name, value);
  return url.href;
}

// Waits for the run to end: the page's title becomes "sablewind: exit N". Returns N.
export async function exitStatus(page, timeout = 60000) {
  await page.waitForFunction(() => /^sablewind: exit \d+$/.test(document.title), { timeout });
  return Number((await page.title()).split(' ').pop());
}

// Waits for the engine to run: the page's progress line is gone once main has returned.
export async function engineRunning(page) {
  await page.waitForFunction(() => document.getElementById('progress').hidden, { timeout: 30000 });
}

export async function dumpOfPage(page) {
  const source = await page.$eval('#dump', (image) => image.src);
  const prefix = 'data:image/png;base64,';
  if (!source.startsWith(prefix))
    throw new Error(`the dump picture holds no PNG (${source.slice(0, 40)})`);
  return readPng(Buffer.from(source.slice(prefix.length), 'base64'));
}

// The native engine's own dump of the same command line, headless, on the given data.
export function nativeDump(words, data = demoData) {
  const folder = mkdtempSync(join(tmpdir(), 'sablewind-native-'));
  try {
    const path = join(folder, 'dump.png');
    execFileSync(nativeEngine, ['--headless', '--data', data, ...words, '--dump', path], {
      env: { ...process.env, SDL_VIDEODRIVER: 'dummy' },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    return readPng(readFileSync(path));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Where two pictures first differ, or null when they are the same pixel for pixel.
export function firstDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return `sizes differ: ${a.width} x ${a.height} and ${b.width} x ${b.height}`;
  for (let i = 0; i < a.pixels.length; ++i) {
    if (a.pixels[i] !== b.pixels[i]) {
      const pixel = Math.floor(i / 3);
      return `first difference at (${pixel % a.width}, ${Math.floor(pixel / a.width)})`;
    }
  }
  return null;
}

function paeth(left, above, upperLeft) {
  const estimate = left + above - upperLeft;
  const toLeft = Math.abs(estimate - left);
  const toAbove = Math.abs(estimate - above);
  const toUpperLeft = Math.abs(estimate - upperLeft);
  if (toLeft <= toAbove && toLeft <= toUpperLeft) return left;
  return toAbove <= toUpperLeft ? above : upperLeft;
}

// An 8-bit, non-interlaced RGB or RGBA PNG as 3 bytes a pixel (the alpha, always opaque here,
// is left out).
export function readPng(file) {
  if (file.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let offset = 8; offset < file.length;) {
    const length = file.readUInt32BE(offset);
    const type = file.toString('latin1', offset + 4, offset + 8);
    const body = file.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8, 13);
      if (depth !== 8 || interlace !== 0 || (colourType !== 2 && colourType !== 6))
        throw new Error(
          `a PNG this reader does not read (depth ${depth}, colour type ${colourType})`,
        );
      channels = colourType === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    if (filter > 4) throw new Error(`a PNG row with the unknown filter ${filter}`);
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const above = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upperLeft = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const predictor = [0, left, above, (left + above) >> 1, paeth(left, above, upperLeft)][
        filter
      ];
      rows[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const pixels = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) rows.copy(pixels, i * 3, i * channels, i * channels + 3);
  return { width, height, pixels };
}

// The page's benchmark mode: the table it prints once its run has ended (the text), the rows
// of the table the page shows, and what else of the page is in sight.
export async function benchmarkPage(browser, base) {
  const { page, context, messages } = await openPage(browser);
  try {
    await page.goto(pageAddress(base, { bench: '' }));
    const status = await exitStatus(page, 300000);
    const table = await page.$eval('#log', (area) => area.textContent);
    if (status !== 0)
      throw new Error(
        `the benchmarks stopped with exit ${status}:\n${table}${messages.join('\n')}`,
      );
    const shown = await page.evaluate(() => ({
      rows: [...document.querySelectorAll('#bench-table tbody tr')].map((row) =>
        [...row.cells].map((cell) => cell.textContent),
      ),
      inSight: [...document.querySelectorAll('canvas, button, select, input')]
        .filter((node) => node.getClientRects().length > 0)
        .map((node) => node.id),
    }));
    return { table, ...shown };
  } finally {
    await context.close();
  }
}

export async function benchmarkTable(browser, base) {
  return (await benchmarkPage(browser, base)).table;
}

// A folder of a test file's own below the system's temporary folder, removed after its tests.
export function scratchFolder(name) {
  const folder = mkdtempSync(join(tmpdir(), `sablewind-${name}-`));
  after(() => rmSync(folder, { recursive: true, force: true }));
  return folder;
}

// A copy of the demo data set named name in folder, as a player's folder holds it: without
// files.json, the list of files of the page's own copy.
export function demoCopy(folder, name) {
  const copy = join(folder, name);
  cpSync(demoData, copy, { recursive: true });
  rmSync(join(copy, 'files.json'));
  return copy;
}
