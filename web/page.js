'use strict';
// The page around the engine. It loads the engine (sablewind.js and .wasm) and a data set into
// the engine's in-memory file system, starts a run of the engine with a command line, and shows
// what the run reports. Its data set is the demo data set that comes with the page, or the game
// folder the user picked or dropped, with the mod folders the user added over it; the page keeps
// those in this browser (IndexedDB) until the user forgets them. A change of a choice starts a
// new run in the same page: a fresh instance of the engine on a fresh canvas, so that nothing of
// the old run is left, and fullscreen stays as it was.
//
//   ?args=LEVEL --frames N ...   the engine's command line, as natively; with --frames the run
//                                is not paced (the page adds --headless)
//   ?bench                       runs the pixel benchmarks instead and shows their table
//
// When a run ends the page's title becomes "sablewind: exit N" ("sablewind: aborted" when the
// engine fails); with --dump the last frame is in <img id="dump"> as a data: URL. The page counts
// its loads in this tab (sessionStorage; <html data-loads>): a new run is no new document.

const DEMO_ROOT = '/demo';
const GAME_ROOT = '/game';
const MODS_ROOT = '/mods';
const WIDTH = 640;
const HEIGHT = 400;
// The engine never reads more of a file than this (the largest packed file it takes); a larger
// file is never read into the page.
const FILE_LIMIT = 16777227;
const FIRE_KEYS = {
  rctrl: 'right Ctrl',
  lctrl: 'left Ctrl',
  space: 'Space',
  return: 'Enter',
  ralt: 'right Alt',
  lalt: 'left Alt',
  rshift: 'right Shift',
  lshift: 'left Shift',
  tab: 'Tab',
};
for (const letter of 'abcdefghijklmnopqrstuvwxyz') FIRE_KEYS[letter] = letter.toUpperCase();
// Keys the browser would use to scroll the page while the game has the focus.
const SCROLL_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'PageUp', 'PageDown'];
// A screenshot is downloaded only this soon after the user asked for one (P or the button):
// a command line alone never starts a download.
const SCREENSHOT_WINDOW_MS = 5000;
// The same query as the stylesheet's: the controls beside the picture.
const SIDE_BY_SIDE = '(orientation: landscape) and (max-height: 540px)';

const element = (id) => document.getElementById(id);
const parameters = new URLSearchParams(location.search);
let engine = null; // the running engine's module
let run = null; // what the running engine was started with

// ---- settings kept between visits

function setting(name, fallback) {
  try {
    return localStorage.getItem(`sablewind.${name}`) ?? fallback;
  } catch {
    return fallback;
  }
}

function keepSetting(name, value) {
  try {
    localStorage.setItem(`sablewind.${name}`, value);
  } catch {
    // Without storage the choice holds for this visit only.
  }
}

function countLoad() {
  let loads = 1;
  try {
    loads = Number(sessionStorage.getItem('sablewind.loads') ?? 0) + 1;
    sessionStorage.setItem('sablewind.loads', String(loads));
  } catch {
    // Without storage every load is the first.
  }
  document.documentElement.dataset.loads = String(loads);
}

// ---- the engine's command line

// ?args= holds the command line, its words separated by spaces.
function urlArguments() {
  const text = parameters.get('args');
  return text === null ? null : text.split(' ').filter((word) => word !== '');
}

function optionValue(words, option) {
  let value = null;
  words.forEach((word, index) => {
    if (word === option && index + 1 < words.length) value = words[index + 1];
    else if (word.startsWith(`${option}=`)) value = word.slice(option.length + 1);
  });
  return value;
}

function commandLine(data) {
  const words = ['--data', data.root];
  data.mods.forEach((mod, index) => words.push('--mod', `${MODS_ROOT}/${index + 1}`));
  const given = urlArguments();
  if (given === null) {
    words.push('--fire', setting('fire', 'rctrl'));
    if (setting('skip-logos', 'false') === 'true') words.push('--skip-logos');
    return [...words, setting('level', '1')];
  }
  words.push(...given);
  if (given.some((word) => word === '--frames' || word.startsWith('--frames=')))
    words.push('--headless');
  return words;
}

// The run's fire key as --fire names it.
function fireWord(words) {
  return (optionValue(words, '--fire') ?? 'rctrl').toLowerCase();
}

function keyLine(words) {
  const fire = fireWord(words);
  const name = FIRE_KEYS[fire] ?? fire;
  return (
    `Fire: ${name}, when released (or a tap or click on the picture). Arrow keys as in the ` +
    'game; P takes a screenshot, F toggles fullscreen, Esc leaves it.'
  );
}

// ---- what the page shows

function showProgress(text, done = 0, total = 0) {
  element('progress').hidden = false;
  element('progress-text').textContent = text;
  const bar = element('progress-bar');
  if (total > 0) bar.value = done / total;
  else bar.removeAttribute('value');
}

function hideProgress() {
  element('progress').hidden = true;
}

function log(line) {
  const area = element('log');
  area.textContent += `${line}\n`;
  area.scrollTop = area.scrollHeight;
}

function showNotice(text) {
  element('notice').hidden = text === '';
  element('notice').textContent = text;
  if (text !== '') log(text);
}

function plural(count, word) {
  return `${count} ${word}${count === 1 ? '' : 's'}`;
}

function describeFiles(files) {
  if (files.length === 0) return 'The picked folder held no files.';
  const shown = files
    .slice(0, 12)
    .map((file) => file.path)
    .join(', ');
  const more = files.length > 12 ? `, and ${files.length - 12} more` : '';
  return `Found ${plural(files.length, 'file')}: ${shown}${more}.`;
}

const kilobytes = (bytes) => `${Math.round(bytes / 1024)} KB`;
const megabytes = (bytes) => `${Math.round(bytes / 1048576)} MB`;

// The engine's message as the page's user meets it: the page's folders by their names, and no
// advice about options the page's user does not have.
function inPageWords(line) {
  return line
    .replace(/^sablewind: /, '')
    .split('; ')
    .filter((part) => !/--[a-z]/.test(part))
    .join('; ')
    .replace(/\/game\/([^\s,;)]+)/g, '$1')
    .replace(/\/game\b/g, 'your game folder')
    .replace(/\/mods\/(\d+)\/([^\s,;)]+)/g, '$2 of mod folder $1')
    .replace(/\/mods\/(\d+)\b/g, 'mod folder $1')
    .replace(/\/demo\/([^\s,;)]+)/g, '$1 of the demo');
}

// ---- the picture's size

function pictureShape() {
  return element('aspect').value === '4:3' ? [WIDTH, 480] : [WIDTH, HEIGHT];
}

// The space the picture may take, in CSS pixels.
function pictureSpace() {
  const screen = element('screen');
  // Room for the fire button beside the picture, where it is shown.
  const button = parseFloat(getComputedStyle(screen).paddingRight) || 0;
  if (document.fullscreenElement === screen)
    return [screen.clientWidth - button, screen.clientHeight];
  const width = document.documentElement.clientWidth - 16 - button;
  if (window.matchMedia(SIDE_BY_SIDE).matches)
    return [width - element('side').offsetWidth - 8, window.innerHeight - 16];
  // Below the picture: the status line and the controls; the lines under them may scroll.
  const others =
    element('controls').getBoundingClientRect().bottom - screen.getBoundingClientRect().bottom;
  return [width, Math.max(window.innerHeight - others - 24, window.innerHeight * 0.45)];
}

// The largest whole number of device pixels per game pixel that fits, so that every pixel of
// the game is a sharp block; where not even one fits, the largest size that does, smoothed.
function fitCanvas() {
  const canvas = element('canvas');
  const ratio = window.devicePixelRatio || 1;
  const [pictureWidth, pictureHeight] = pictureShape();
  const [width, height] = pictureSpace();
  const fit = Math.min((width * ratio) / pictureWidth, (height * ratio) / pictureHeight);
  const factor = fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.1);
  const cssWidth = Math.floor(pictureWidth * factor) / ratio;
  canvas.classList.toggle('smooth', fit < 1);
  canvas.style.setProperty('width', `${cssWidth}px`, 'important');
  canvas.style.setProperty('height', `${(cssWidth * pictureHeight) / pictureWidth}px`, 'important');
  engine?._sablewindRedraw?.();
}

function toggleFullscreen() {
  const screen = element('screen');
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else if (screen.requestFullscreen)
    screen.requestFullscreen().catch((error) => log(`fullscreen: ${error.message}`));
}

// ---- pictures the engine hands over: a screenshot to download, the dump to show

let screenshotAsked = -Infinity;

function askForScreenshot() {
  screenshotAsked = performance.now();
  engine?._sablewindScreenshotKey?.();
}

function pictureCanvas(image) {
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  canvas.getContext('2d').putImageData(image, 0, 0);
  return canvas;
}

function keepPicture(use, name, image) {
  const canvas = pictureCanvas(image);
  if (use === 'dump') {
    const dump = element('dump');
    dump.src = canvas.toDataURL('image/png');
    dump.hidden = false;
    return;
  }
  if (performance.now() - screenshotAsked > SCREENSHOT_WINDOW_MS) {
    log(
      `Screenshot ${name} not downloaded: the page downloads one only when you press P or Screenshot.`,
    );
    return;
  }
  screenshotAsked = -Infinity;
  canvas.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }, 'image/png');
}

// ---- loading

async function fetchBytes(url, onProgress = () => {}) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  const total = Number(response.headers.get('Content-Length')) || 0;
  if (!response.body) return new Uint8Array(await response.arrayBuffer());
  const reader = response.body.getReader();
  const parts = [];
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    received += value.length;
    onProgress(received, total);
  }
  const bytes = new Uint8Array(received);
  let offset = 0;
  for (const part of parts) {
    bytes.set(part, offset);
    offset += part.length;
  }
  return bytes;
}

function loadScript(source) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = source;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`cannot load ${source}`));
    document.head.append(script);
  });
}

// demo/files.json lists the demo data set's files with their sizes.
let demoFiles = null;
async function loadDemoFiles() {
  if (demoFiles) return demoFiles;
  const manifest = await (await fetch('demo/files.json')).json();
  const total = manifest.reduce((sum, file) => sum + file.size, 0);
  const files = [];
  let loaded = 0;
  for (const file of manifest) {
    const url = `demo/${file.path.split('/').map(encodeURIComponent).join('/')}`;
    const bytes = await fetchBytes(url, (received) =>
      showProgress(
        `Loading the demo data: ${kilobytes(loaded + received)} of ${kilobytes(total)}`,
        loaded + received,
        total,
      ),
    );
    loaded += bytes.length;
    files.push({ path: file.path, bytes });
  }
  demoFiles = files;
  return files;
}

// ---- the picked folders, kept in IndexedDB: the game folder and the mod folders

const pickedStore = {
  open() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('sablewind', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('picked');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  },
  async transaction(mode, work) {
    const database = await this.open();
    return new Promise((resolve, reject) => {
      const transaction = database.transaction('picked', mode);
      const request = work(transaction.objectStore('picked'));
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    }).finally(() => database.close());
  },
  load(name) {
    return this.transaction('readonly', (store) => store.get(name));
  },
  save(name, value) {
    return this.transaction('readwrite', (store) => store.put(value, name));
  },
  forget(name) {
    return this.transaction('readwrite', (store) => store.delete(name));
  },
};

// What this visit plays: the game folder (kept, or for this visit only where the browser keeps
// nothing), the mod folders over it, and whether the user chose the demo for now.
const chosen = { game: null, mods: [], demoForNow: false };

// A path inside the picked folder: its folders (Disk1 ...) kept, nothing that leads out of it.
function cleanPath(path) {
  return path
    .split('/')
    .filter((part) => part !== '' && part !== '.' && part !== '..')
    .join('/');
}

// The folder input names each file with the picked folder first: that folder is the data
// directory itself. The file's own name ends the path: the relative path shows a backslash in a
// name as one more folder ("Game\\x" as "Game/x").
function filesOfInput(fileList) {
  return [...fileList].map((file) => {
    const relative = file.webkitRelativePath || file.name;
    const folders = cleanPath(relative.slice(0, Math.max(0, relative.length - file.name.length)));
    const parts = [...folders.split('/').filter((part) => part !== ''), file.name];
    return { path: parts.length > 1 ? parts.slice(1).join('/') : parts[0], file };
  });
}

function folderNameOfInput(fileList) {
  const first = fileList[0]?.webkitRelativePath ?? '';
  return first.includes('/') ? first.split('/')[0] : 'a folder';
}

function readEntries(reader) {
  return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
}

async function filesOfEntry(entry, prefix, into) {
  if (entry.isFile) {
    const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
    into.push({ path: cleanPath(prefix + entry.name), file });
    return;
  }
  const reader = entry.createReader();
  for (let batch = await readEntries(reader); batch.length > 0; batch = await readEntries(reader))
    for (const child of batch) await filesOfEntry(child, `${prefix}${entry.name}/`, into);
}

// A dropped folder is the data directory; dropped files and folders together are its contents.
async function filesOfDrop(transfer) {
  const entries = [...transfer.items].map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
  // Without entries (a browser that gives none) the dropped files are taken as they are.
  if (entries.length === 0)
    return [...transfer.files].map((file) => ({ path: cleanPath(file.name), file }));
  const files = [];
  if (entries.length === 1 && entries[0].isDirectory) {
    const reader = entries[0].createReader();
    for (let batch = await readEntries(reader); batch.length > 0; batch = await readEntries(reader))
      for (const child of batch) await filesOfEntry(child, '', files);
  } else {
    for (const entry of entries) await filesOfEntry(entry, '', files);
  }
  return files;
}

// Why a picked file cannot go into the engine's file system, or null. A name with a backslash
// would read as a folder to the engine's file lookup; a name that is both a file and a folder
// (Game beside Game/x) cannot be both; a file over the limit is never read by the engine.
function whyLeftOut(entry, folders) {
  if (entry.path === '') return 'it has no name';
  if (/[\\\u0000-\u001f]/.test(entry.path)) return 'a backslash or control character in its name';
  if (folders.has(entry.path)) return 'a folder of the same name is there too';
  if (entry.file.size > FILE_LIMIT)
    return `${megabytes(entry.file.size)}; the engine reads no file over ${megabytes(FILE_LIMIT)}`;
  return null;
}

// Reads the files that can go into the engine's file system, and names the others.
async function readPicked(picked) {
  const folders = new Set();
  for (const { path } of picked) {
    const parts = path.split('/');
    for (let end = 1; end < parts.length; ++end) folders.add(parts.slice(0, end).join('/'));
  }
  const files = [];
  const leftOut = [];
  for (const [index, entry] of picked.entries()) {
    const reason = whyLeftOut(entry, folders);
    if (reason) {
      leftOut.push(`${JSON.stringify(entry.path)} (${reason})`);
      continue;
    }
    showProgress(`Reading your files: ${index + 1} of ${picked.length}`, index + 1, picked.length);
    files.push({ path: entry.path, bytes: new Uint8Array(await entry.file.arrayBuffer()) });
  }
  return { files, leftOut };
}

function leftOutNotice(leftOut) {
  return leftOut.length === 0 ? '' : `Left out, the rest is used: ${leftOut.join(', ')}.`;
}

// A picked game folder: kept for the next visits where the browser can, and played now.
async function useGameFolder(picked) {
  const { files, leftOut } = await readPicked(picked);
  chosen.game = { files, when: new Date().toISOString(), leftOut, kept: true };
  chosen.demoForNow = false;
  try {
    await pickedStore.save('folder', chosen.game);
  } catch (error) {
    chosen.game.kept = false;
    log(
      `This browser cannot keep your files (${error?.message ?? error}); they are used for this visit only.`,
    );
  }
  await startChosen();
}

// A mod folder goes on top of those added before.
async function addModFolder(picked, name) {
  const { files, leftOut } = await readPicked(picked);
  chosen.mods = [...chosen.mods, { name, files, leftOut, when: new Date().toISOString() }];
  await pickedStore.save('mods', chosen.mods).catch((error) => {
    log(
      `This browser cannot keep your mod folder (${error?.message ?? error}); it is used for this visit only.`,
    );
  });
  await startChosen();
}

async function forgetGameFolder() {
  chosen.game = null;
  chosen.demoForNow = false;
  await pickedStore.forget('folder').catch(() => {});
}

async function forgetMods() {
  chosen.mods = [];
  await pickedStore.forget('mods').catch(() => {});
}

// ---- the engine

let wasmBinary = null;

async function loadEngine(name) {
  if (!wasmBinary) {
    wasmBinary = await fetchBytes(`${name}.wasm`, (received, total) =>
      showProgress(
        `Loading the engine: ${kilobytes(received)}${total ? ` of ${kilobytes(total)}` : ''}`,
        received,
        total,
      ),
    );
    await loadScript(`${name}.js`);
  }
}

function writeFiles(fs, root, files) {
  fs.mkdirTree(root);
  const failed = [];
  for (const { path, bytes } of files) {
    try {
      const parts = path.split('/');
      if (parts.length > 1) fs.mkdirTree(`${root}/${parts.slice(0, -1).join('/')}`);
      fs.writeFile(`${root}/${path}`, bytes);
    } catch {
      failed.push(JSON.stringify(path));
    }
  }
  if (failed.length > 0) showNotice(`Left out, the rest is used: ${failed.join(', ')}.`);
}

// The listeners the engine's SDL adds to the window and the document while a run starts, and
// the globals its runtime makes (its stand-in for setImmediate, whose messages only that run's
// listener takes); they go when the run stops, so that an old run neither hears the page nor
// stays in memory, and the next run makes its own.
let engineListeners = [];
let engineGlobals = [];

function listenersAddedDuring(work) {
  const targets = [window, document];
  const globals = new Set(Object.getOwnPropertyNames(window));
  for (const target of targets) {
    target.addEventListener = function (type, listener, options) {
      engineListeners.push({ target, type, listener, options });
      EventTarget.prototype.addEventListener.call(this, type, listener, options);
    };
  }
  try {
    return work();
  } finally {
    for (const target of targets) delete target.addEventListener;
    engineGlobals = Object.getOwnPropertyNames(window).filter((name) => !globals.has(name));
  }
}

// A run whose engine is stopped by the page keeps its canvas; the next run gets a fresh one, so
// that the old run's hooks on the canvas go with it.
function stopEngine() {
  if (!engine) return;
  engine.pauseMainLoop?.();
  for (const { target, type, listener, options } of engineListeners)
    target.removeEventListener(type, listener, options);
  engineListeners = [];
  for (const name of engineGlobals) delete window[name];
  engineGlobals = [];
  const old = element('canvas');
  const fresh = old.cloneNode(false);
  const hadFocus = document.activeElement === old;
  old.replaceWith(fresh);
  setUpCanvas(fresh);
  if (hadFocus) fresh.focus();
  engine = null;
  run = null;
}

// The end of a run: the engine's exit status in the title, and the engine's own words in the
// page's where it could not run, with the ways on.
function runEnded(started, status) {
  if (run !== started) return;
  document.title = `sablewind: exit ${status}`;
  if (status !== 0) showFailure(started, `The engine stopped with exit status ${status}.`);
}

function showFailure(started, fallback) {
  const message = started.errors.map(inPageWords).join('\n');
  const ownFiles = started.data.root === GAME_ROOT || started.data.mods.length > 0;
  element('error-text').textContent = message || fallback;
  element('error-found').textContent =
    started.data.root === GAME_ROOT ? describeFiles(started.data.files) : '';
  element('play-demo').hidden = !ownFiles;
  element('forget-failed').hidden = !ownFiles;
  element('error').hidden = false;
  element('source').textContent = ownFiles
    ? 'Your files could not be played.'
    : 'The demo data set could not be played.';
  hideProgress();
}

function describeData(data) {
  const mods =
    data.mods.length > 0 ? `, with ${plural(data.mods.length, 'mod folder')} over it` : '';
  if (data.root === DEMO_ROOT) return `the demo data set${mods}`;
  const game = chosen.game;
  const day = new Date(game.when).toLocaleDateString();
  const kept = game.kept ? `picked on ${day}` : 'for this visit';
  return `your game files (${plural(data.files.length, 'file')}, ${kept})${mods}`;
}

// A run of the engine on the data: a fresh instance with the data in its file system.
async function startRun(data, factoryName = 'createSablewind', words = commandLine(data)) {
  stopEngine();
  const started = { data, words, errors: [] };
  run = started;
  element('error').hidden = true;
  element('source').textContent = `Playing ${describeData(data)}.`;
  element('fire-line').textContent = keyLine(words);
  const leftOut = [
    data.root === GAME_ROOT ? chosen.game.leftOut : [],
    ...data.mods.map((mod) => mod.leftOut),
  ].flat();
  showNotice(leftOutNotice(leftOut));
  showProgress('Starting the engine');
  const canvas = element('canvas');
  const module = await window[factoryName]({
    canvas,
    keyboardListeningElement: canvas,
    noInitialRun: true,
    wasmBinary,
    preRun: [
      (instance) => {
        writeFiles(instance.FS, data.root, data.files);
        data.mods.forEach((mod, index) =>
          writeFiles(instance.FS, `${MODS_ROOT}/${index + 1}`, mod.files),
        );
      },
    ],
    print: (line) => log(line.startsWith('sablewind: fire is ') ? keyLine(words) : line),
    printErr: (line) => {
      started.errors.push(line);
      log(line);
    },
    // A run that goes on after main has returned ends the program with its status.
    onExit: (status) => runEnded(started, status),
    onAbort: (what) => {
      if (run !== started) return;
      document.title = 'sablewind: aborted';
      started.errors.push(`The engine failed: ${what}`);
      showFailure(started, '');
    },
    keepPicture,
    toggleFullscreen,
  });
  if (run !== started) return; // a newer run began while this one loaded
  engine = module;
  log(`Command line: ${words.join(' ')}`);
  const status = listenersAddedDuring(() => module.callMain(words));
  hideProgress();
  fitCanvas();
  if (!document.activeElement || document.activeElement === document.body) canvas.focus();
  if (!module._sablewindRunning?.()) runEnded(started, status);
}

// The game folder (unless the user chose the demo for now) with the mod folders over it.
async function startChosen() {
  const game = chosen.game && !chosen.demoForNow ? chosen.game : null;
  element('forget').hidden = !chosen.game?.kept;
  element('forget-mods').hidden = chosen.mods.length === 0;
  const files = game ? game.files : await loadDemoFiles();
  await startRun({
    root: game ? GAME_ROOT : DEMO_ROOT,
    files,
    mods: chosen.demoForNow ? [] : chosen.mods,
  });
}

// ?bench: the benchmark table, on a page of its own.
function showBenchmarkTable() {
  const table = element('bench-table');
  const rows = element('log')
    .textContent.split('\n')
    .map((line) => line.match(/^(\S+) +([0-9.]+) us +([0-9.]+)x *(.*)$/))
    .filter(Boolean);
  table.replaceChildren();
  const head = table.createTHead().insertRow();
  for (const name of ['benchmark', 'time (µs)', 'x memcpy', 'goal']) {
    const cell = document.createElement('th');
    cell.textContent = name;
    head.append(cell);
  }
  const body = table.createTBody();
  for (const [, name, time, ratio, goal] of rows) {
    const row = body.insertRow();
    for (const text of [name, time, ratio, goal]) row.insertCell().textContent = text;
  }
  const kernels = element('log').textContent.match(/^kernels: .*$/m)?.[0] ?? '';
  element('bench-status').textContent = rows.length > 0 ? kernels : 'The benchmarks did not run.';
}

async function runBenchmarks() {
  document.body.classList.add('bench');
  element('bench').hidden = false;
  await loadEngine('sablewind-bench');
  const files = await loadDemoFiles();
  await startRun({ root: DEMO_ROOT, files, mods: [] }, 'createSablewindBench', [DEMO_ROOT]);
  const shown = new MutationObserver(() => {
    if (!document.title.startsWith('sablewind: exit')) return;
    showBenchmarkTable();
    shown.disconnect();
  });
  shown.observe(document.querySelector('title'), { childList: true });
  if (document.title.startsWith('sablewind: exit')) showBenchmarkTable();
}

// ---- the page's controls

// The run's fire key, released, as if the user had let go of it.
function releaseFire() {
  if (engine && run) engine.ccall('sablewindReleaseKey', null, ['string'], [fireWord(run.words)]);
}

function setUpCanvas(canvas) {
  // A tap (on its end) or a click of the main button on the picture fires.
  canvas.addEventListener('pointerup', (event) => {
    if (event.button === 0 && event.isPrimary) releaseFire();
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
}

// A choice starts the engine again in this page; a command line in the address gives way to it.
function restartWith(name, value) {
  keepSetting(name, value);
  if (parameters.has('args')) {
    parameters.delete('args');
    const query = parameters.toString();
    history.replaceState(null, '', `${location.pathname}${query ? `?${query}` : ''}`);
  }
  startChosen().catch(failedToStart);
}

function failedToStart(error) {
  document.title = 'sablewind: the page could not start';
  element('error-text').textContent =
    `The page could not start the engine: ${error?.message ?? error}`;
  element('error-found').textContent = '';
  element('play-demo').hidden = true;
  element('forget-failed').hidden = true;
  element('error').hidden = false;
  hideProgress();
}

function picking(work) {
  return (event) => {
    const input = event.target;
    const picked = filesOfInput(input.files);
    const name = folderNameOfInput(input.files);
    input.value = '';
    if (picked.length === 0) return;
    work(picked, name).catch((error) =>
      failedToStart(new Error(`your files could not be read: ${error.message}`)),
    );
  };
}

function setUpControls() {
  const level = element('level');
  const fire = element('fire');
  const aspect = element('aspect');
  const skipLogos = element('skip-logos');
  for (const letter of 'abcdefghijklmnopqrstuvwxyz')
    fire.add(new Option(`the letter ${letter.toUpperCase()}`, letter));
  level.value = setting('level', '1');
  fire.value = setting('fire', 'rctrl');
  aspect.value = setting('aspect', 'square');
  skipLogos.checked = setting('skip-logos', 'false') === 'true';
  level.addEventListener('change', () => restartWith('level', level.value));
  fire.addEventListener('change', () => restartWith('fire', fire.value));
  skipLogos.addEventListener('change', () => restartWith('skip-logos', String(skipLogos.checked)));
  // The picture's shape is the page's alone: the engine's frames stay as they are.
  aspect.addEventListener('change', () => {
    keepSetting('aspect', aspect.value);
    fitCanvas();
  });
  element('fullscreen').addEventListener('click', toggleFullscreen);
  element('screenshot').addEventListener('click', askForScreenshot);
  element('fire-button').addEventListener('click', releaseFire);
  element('folder').addEventListener('change', picking(useGameFolder));
  element('mod-folder').addEventListener('change', picking(addModFolder));
  element('forget').addEventListener('click', () =>
    forgetGameFolder().then(startChosen).catch(failedToStart),
  );
  element('forget-mods').addEventListener('click', () =>
    forgetMods().then(startChosen).catch(failedToStart),
  );
  element('play-demo').addEventListener('click', () => {
    chosen.demoForNow = true;
    startChosen().catch(failedToStart);
  });
  element('forget-failed').addEventListener('click', () =>
    Promise.all([forgetGameFolder(), forgetMods()]).then(startChosen).catch(failedToStart),
  );
  setUpCanvas(element('canvas'));

  document.addEventListener('keydown', (event) => {
    if (event.target !== element('canvas') && event.target !== document.body) return;
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if (plain && (event.key === 'f' || event.key === 'F')) toggleFullscreen();
    if (plain && (event.key === 'p' || event.key === 'P')) askForScreenshot();
    if (SCROLL_KEYS.includes(event.key)) event.preventDefault();
  });
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(
      type,
      (event) => {
        // Esc, which ends a native run, is the browser's here: it leaves fullscreen. The engine
        // never sees it, so a player cannot end the game by accident.
        if (event.key === 'Escape') event.stopPropagation();
        // Tab leaves the game for the page's controls, unless it is the fire key: the engine's
        // SDL would hold it back.
        if (event.key === 'Tab' && run && fireWord(run.words) !== 'tab') event.stopPropagation();
      },
      true,
    );
  }
  document.addEventListener('fullscreenchange', fitCanvas);
  window.addEventListener('resize', fitCanvas);
  window.addEventListener('orientationchange', fitCanvas);
  // A resize event can come before the page's new width is laid out (a phone turned): the
  // picture is sized again once the layout has the new size.
  new ResizeObserver(fitCanvas).observe(document.documentElement);
  // A click anywhere but on a control gives the game the focus back (the engine's SDL keeps a
  // click on the canvas from doing it).
  element('page').addEventListener('click', (event) => {
    if (!event.target.closest('button, select, input, label, #log')) element('canvas').focus();
  });

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    filesOfDrop(event.dataTransfer)
      .then(useGameFolder)
      .catch((error) => failedToStart(new Error(`your files could not be read: ${error.message}`)));
  });
}

// The service worker keeps the whole site in this browser, so that later visits start offline.
function registerServiceWorker() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker
    .register('service-worker.js')
    .catch((error) => log(`offline copy: ${error.message}`));
}

async function start() {
  countLoad();
  setUpControls();
  registerServiceWorker();
  fitCanvas();
  try {
    if (parameters.has('bench')) {
      await runBenchmarks();
      return;
    }
    await loadEngine('sablewind');
    const [game, mods] = await Promise.all([
      pickedStore.load('folder').catch(() => undefined),
      pickedStore.load('mods').catch(() => undefined),
    ]);
    if (game) chosen.game = { leftOut: [], ...game, kept: true };
    if (Array.isArray(mods)) chosen.mods = mods;
    await startChosen();
  } catch (error) {
    failedToStart(error);
  }
}

start();
