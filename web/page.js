'use strict';
// The page around the engine. It loads the engine (sablewind.js and .wasm) and a data set into
// the engine's in-memory file system, starts one run of the engine with a command line, and
// shows what the run reports. Its data set is the demo data set that comes with the page, or
// the game folder the user picked or dropped, which the page keeps in this browser
// (IndexedDB) until the user forgets it.
//
//   ?args=LEVEL --frames N ...   the engine's command line, as natively; with --frames the run
//                                is not paced (the page adds --headless)
//   ?bench                       runs the pixel benchmarks instead and prints their table
//
// When the run ends the page's title becomes "sablewind: exit N" ("sablewind: aborted" when the
// engine fails); with --dump the last frame is in <img id="dump"> as a data: URL.

const DEMO_ROOT = '/demo';
const GAME_ROOT = '/game';
const WIDTH = 640;
const HEIGHT = 400;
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
// Keys the browser would use to scroll or to move the focus away from the game.
const GAME_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Tab', 'Control'];

const element = (id) => document.getElementById(id);
const parameters = new URLSearchParams(location.search);
let engine = null; // the running engine's module
let stderrLines = [];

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

function commandLine(dataRoot) {
  const given = urlArguments();
  if (given === null)
    return ['--data', dataRoot, '--fire', setting('fire', 'rctrl'), setting('level', '1')];
  const words = ['--data', dataRoot, ...given];
  if (given.some((word) => word === '--frames' || word.startsWith('--frames=')))
    words.push('--headless');
  return words;
}

function fireKeyName(words) {
  const fire = optionValue(words, '--fire') ?? 'rctrl';
  return FIRE_KEYS[fire] ?? (fire === 'fire' ? FIRE_KEYS.rctrl : fire);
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
  fitCanvas();
}

function showError(text, found = '') {
  element('error').hidden = false;
  element('error-text').textContent = text;
  element('error-found').textContent = found;
  hideProgress();
}

function log(line) {
  const area = element('log');
  area.textContent += `${line}\n`;
  area.scrollTop = area.scrollHeight;
}

function describeFiles(files) {
  if (files.length === 0) return 'The picked folder held no files.';
  const shown = files
    .slice(0, 12)
    .map((file) => file.path)
    .join(', ');
  const more = files.length > 12 ? `, and ${files.length - 12} more` : '';
  return `Found ${files.length} file${files.length === 1 ? '' : 's'}: ${shown}${more}.`;
}

const kilobytes = (bytes) => `${Math.round(bytes / 1024)} KB`;

// The largest whole number of device pixels per game pixel that fits, so that every pixel of
// the game is a sharp square block.
function fitCanvas() {
  const canvas = element('canvas');
  const screen = element('screen');
  const ratio = window.devicePixelRatio || 1;
  let width;
  let height;
  if (document.fullscreenElement === screen) {
    width = screen.clientWidth;
    height = screen.clientHeight;
  } else {
    const others = element('stage').offsetHeight - screen.offsetHeight;
    width = document.documentElement.clientWidth - 16;
    height = window.innerHeight - others - 16;
  }
  const factor = Math.max(
    1,
    Math.floor(Math.min((width * ratio) / WIDTH, (height * ratio) / HEIGHT)),
  );
  canvas.style.setProperty('width', `${(WIDTH * factor) / ratio}px`, 'important');
  canvas.style.setProperty('height', `${(HEIGHT * factor) / ratio}px`, 'important');
}

function toggleFullscreen() {
  const screen = element('screen');
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else if (screen.requestFullscreen)
    screen.requestFullscreen().catch((error) => log(`fullscreen: ${error.message}`));
}

// ---- pictures the engine hands over: a screenshot to download, the dump to show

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
  canvas.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }, 'image/png');
}

// ---- loading

async function fetchBytes(url, label, onProgress = () => {}) {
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
    onProgress(received, total, label);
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
async function loadDemoFiles() {
  const manifest = await (await fetch('demo/files.json')).json();
  const total = manifest.reduce((sum, file) => sum + file.size, 0);
  const files = [];
  let loaded = 0;
  for (const file of manifest) {
    const url = `demo/${file.path.split('/').map(encodeURIComponent).join('/')}`;
    const bytes = await fetchBytes(url, file.path, (received) =>
      showProgress(
        `Loading the demo data: ${kilobytes(loaded + received)} of ${kilobytes(total)}`,
        loaded + received,
        total,
      ),
    );
    loaded += bytes.length;
    files.push({ path: file.path, bytes });
  }
  return files;
}

// ---- the picked game folder, kept in IndexedDB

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
  load() {
    return this.transaction('readonly', (store) => store.get('folder'));
  },
  save(files) {
    return this.transaction('readwrite', (store) =>
      store.put({ files, when: new Date().toISOString() }, 'folder'),
    );
  },
  forget() {
    return this.transaction('readwrite', (store) => store.delete('folder'));
  },
};

// A path inside the picked folder: its folders (Disk1 ...) kept, nothing that leads out of it.
function cleanPath(path) {
  return path
    .split(/[\\/]/)
    .filter((part) => part !== '' && part !== '.' && part !== '..')
    .join('/');
}

// The folder input names each file with the picked folder first: that folder is the data
// directory itself.
function filesOfInput(fileList) {
  return [...fileList].map((file) => {
    const parts = cleanPath(file.webkitRelativePath || file.name).split('/');
    return { path: parts.length > 1 ? parts.slice(1).join('/') : parts[0], file };
  });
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

async function readPicked(picked) {
  const files = [];
  for (const [index, { path, file }] of picked.entries()) {
    showProgress(`Reading your files: ${index + 1} of ${picked.length}`, index + 1, picked.length);
    files.push({ path, bytes: new Uint8Array(await file.arrayBuffer()) });
  }
  return files;
}

// The engine starts again on the picked files: the page loads anew and finds them kept. Where
// the browser keeps nothing, this visit runs them in place of the demo.
async function usePicked(picked) {
  const files = await readPicked(picked);
  try {
    await pickedStore.save(files);
    location.reload();
  } catch (error) {
    log(
      `This browser cannot keep your files (${error?.message ?? error}); they are used for this visit only.`,
    );
    stopEngine();
    await startRun(files, GAME_ROOT, 'your game files, for this visit');
  }
}

// ---- the engine

let wasmBinary = null;

async function loadEngine(name) {
  if (!wasmBinary) {
    wasmBinary = await fetchBytes(`${name}.wasm`, name, (received, total) =>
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
  fs.mkdir(root);
  for (const { path, bytes } of files) {
    const parts = path.split('/');
    let folder = root;
    for (const part of parts.slice(0, -1)) {
      folder += `/${part}`;
      if (!fs.analyzePath(folder).exists) fs.mkdir(folder);
    }
    fs.writeFile(`${root}/${path}`, bytes);
  }
}

// A run whose engine is stopped by the page keeps its canvas; the next run gets a fresh one, so
// that the old run's keyboard hooks go with the old canvas.
function stopEngine() {
  if (!engine) return;
  engine.pauseMainLoop?.();
  const fresh = element('canvas').cloneNode(false);
  element('canvas').replaceWith(fresh);
  engine = null;
}

// The end of a run: the engine's exit status in the title, and the engine's own words where it
// could not run.
function runEnded(status, root, files) {
  document.title = `sablewind: exit ${status}`;
  if (status === 0) return;
  const found = root === GAME_ROOT ? describeFiles(files) : '';
  showError(stderrLines.join('\n') || `The engine stopped with exit status ${status}.`, found);
}

async function startRun(
  files,
  root,
  description,
  factoryName = 'createSablewind',
  words = commandLine(root),
) {
  stderrLines = [];
  element('error').hidden = true;
  element('source').textContent = `Playing ${description}.`;
  element('fire-line').textContent = `Fire: ${fireKeyName(words)}, when released.`;
  showProgress('Starting the engine');
  const canvas = element('canvas');
  engine = await window[factoryName]({
    canvas,
    keyboardListeningElement: canvas,
    noInitialRun: true,
    wasmBinary,
    preRun: [(module) => writeFiles(module.FS, root, files)],
    print: log,
    printErr: (line) => {
      stderrLines.push(line);
      log(line);
    },
    // A run that goes on after main has returned ends the program with its status.
    onExit: (status) => runEnded(status, root, files),
    onAbort: (what) => {
      document.title = 'sablewind: aborted';
      showError(`The engine failed: ${what}`);
    },
    keepPicture,
    toggleFullscreen,
  });
  log(`Command line: ${words.join(' ')}`);
  const status = engine.callMain(words);
  // Setting the video mode gave the canvas its own size: the page sizes it again.
  hideProgress();
  canvas.focus();
  if (!engine._sablewindRunning?.()) runEnded(status, root, files);
}

async function runBenchmarks() {
  await loadEngine('sablewind-bench');
  const files = await loadDemoFiles();
  element('controls').hidden = true;
  await startRun(
    files,
    DEMO_ROOT,
    'nothing: the benchmarks run on the demo data set',
    'createSablewindBench',
    [DEMO_ROOT],
  );
}

// ---- the page's controls

function setUpControls() {
  const canvas = () => element('canvas');
  const level = element('level');
  const fire = element('fire');
  level.value = setting('level', '1');
  fire.value = setting('fire', 'rctrl');
  // A choice starts the engine again; a command line in the address gives way to it.
  const restartWith = (name, value) => {
    keepSetting(name, value);
    if (parameters.has('args')) {
      parameters.delete('args');
      location.search = parameters.toString();
    } else {
      location.reload();
    }
  };
  level.addEventListener('change', () => restartWith('level', level.value));
  fire.addEventListener('change', () => restartWith('fire', fire.value));
  element('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    canvas().focus();
  });
  element('screenshot').addEventListener('click', () => {
    engine?._sablewindScreenshotKey?.();
    canvas().focus();
  });
  element('folder').addEventListener('change', (event) => {
    const picked = filesOfInput(event.target.files);
    usePicked(picked).catch((error) => showError(`Your files could not be read: ${error.message}`));
  });
  element('forget').addEventListener('click', () => {
    pickedStore.forget().finally(() => location.reload());
  });

  document.addEventListener('keydown', (event) => {
    if (event.target instanceof HTMLSelectElement || event.target instanceof HTMLButtonElement)
      return;
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if (plain && (event.key === 'f' || event.key === 'F')) toggleFullscreen();
    if (plain && (event.key === 'p' || event.key === 'P')) engine?._sablewindScreenshotKey?.();
    if (GAME_KEYS.includes(event.key)) event.preventDefault();
  });
  // Esc, which ends a native run, is the browser's here: it leaves fullscreen. The engine never
  // sees it, so a player cannot end the game by accident; closing the page ends it.
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(
      type,
      (event) => {
        if (event.key === 'Escape') event.stopPropagation();
      },
      true,
    );
  }
  document.addEventListener('fullscreenchange', fitCanvas);
  window.addEventListener('resize', fitCanvas);
  element('page').addEventListener('click', (event) => {
    if (!(event.target instanceof HTMLButtonElement || event.target instanceof HTMLSelectElement))
      canvas().focus();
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
      .then(usePicked)
      .catch((error) => showError(`Your files could not be read: ${error.message}`));
  });
}

async function start() {
  setUpControls();
  fitCanvas();
  try {
    if (parameters.has('bench')) {
      await runBenchmarks();
      return;
    }
    await loadEngine('sablewind');
    const picked = await pickedStore.load().catch(() => undefined);
    if (picked) {
      element('forget').hidden = false;
      const day = new Date(picked.when).toLocaleDateString();
      await startRun(
        picked.files,
        GAME_ROOT,
        `your game files (${picked.files.length} file${picked.files.length === 1 ? '' : 's'}, picked on ${day})`,
      );
    } else {
      await startRun(await loadDemoFiles(), DEMO_ROOT, 'the demo data set');
    }
  } catch (error) {
    document.title = 'sablewind: the page could not start';
    showError(`The page could not start the engine: ${error?.message ?? error}`);
  }
}

start();
