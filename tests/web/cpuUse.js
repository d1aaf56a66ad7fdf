// The page's share of a core in each state of a run (scripts/cpu-use): all of headless
// Chromium's processes while the page shows the logos, the title and a still room, measured
// in the same seconds after the page started the engine as the native runs, and the share of
// each kind of process (the renderer runs the page and the engine, the GPU process composites,
// the browser process runs the rest).
//   node cpuUse.js [NAME=FOLDER...]   the built site of each folder in turn (default: the page's)
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';

import { launchBrowser, openPage, serveSite, site } from './support.js';

const STATES = [
  ['logos', 1.0, 4.5],
  ['title', 6.5, 7.9],
  ['room', 12.0, 16.0],
];

// The processes below pid, pid included.
function family(pid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = readFileSync(`/proc/${entry}/stat`, 'utf8').split(')').pop().trim().split(' ');
      parents.set(Number(entry), Number(fields[1]));
    } catch {
      // gone meanwhile
    }
  }
  const found = [pid];
  for (let i = 0; i < found.length; i++)
    for (const [child, parent] of parents) if (parent === found[i]) found.push(child);
  return found;
}

// A process's processor time in seconds, counted in nanoseconds for each of its threads (the
// first field of its schedstat): the clock ticks of /proc/PID/stat are too coarse here.
function cpuSeconds(pid) {
  let nanoseconds = 0;
  try {
    for (const thread of readdirSync(`/proc/${pid}/task`)) {
      try {
        nanoseconds += Number(
          readFileSync(`/proc/${pid}/task/${thread}/schedstat`, 'utf8').split(' ')[0],
        );
      } catch {
        // ended meanwhile
      }
    }
  } catch {
    // gone meanwhile
  }
  return nanoseconds / 1e9;
}

// Chromium names each process's kind with --type= on its command line, which it rewrites as
// one line; the browser process has none.
function kindOf(pid) {
  try {
    const words = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
    const type = words.find((word) => word.startsWith('--type='))?.slice('--type='.length);
    return type === undefined
      ? 'browser'
      : type === 'gpu-process'
        ? 'GPU'
        : type === 'renderer'
          ? 'renderer'
          : 'others';
  } catch {
    return 'others';
  }
}
const KINDS = ['renderer', 'GPU', 'browser', 'others'];

const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const sleepUntil = (when) =>
  new Promise((done) => setTimeout(done, Math.max(0, when - Date.now())));

const COLUMNS = ['all', ...KINDS];
const cells = (values) => values.map((value, i) => value.padStart(COLUMNS[i].length + 2)).join('');

// One run of the page of the site's folder: its table, each state's share of a core.
async function measure(name, folder) {
  const server = await serveSite(folder);
  const chromium = await launchBrowser();
  try {
    const { page } = await openPage(chromium.browser);
    const before = load();
    const url = new URL(server.url);
    url.searchParams.set('args', '--pacing clock');
    await page.goto(url.href);
    // The engine runs once the page has called its main; its first pass follows at once.
    await page.waitForFunction(
      () => typeof engine !== 'undefined' && engine?._sablewindRunning?.(),
      {
        polling: 20,
        timeout: 60000,
      },
    );
    const start = Date.now();
    const pids = family(chromium.browser.process().pid);
    const kinds = new Map(pids.map((pid) => [pid, kindOf(pid)]));
    const rows = [];
    for (const [state, begin, end] of STATES) {
      await sleepUntil(start + begin * 1000);
      const from = new Map(pids.map((pid) => [pid, cpuSeconds(pid)]));
      const clock = Date.now();
      await sleepUntil(start + end * 1000);
      const took = (Date.now() - clock) / 1000;
      const shares = Object.fromEntries(KINDS.map((kind) => [kind, 0]));
      for (const pid of pids)
        shares[kinds.get(pid)] += (100 * (cpuSeconds(pid) - from.get(pid))) / took;
      const all = KINDS.reduce((sum, kind) => sum + shares[kind], 0);
      rows.push(
        state.padEnd(8) +
          cells([all, ...KINDS.map((kind) => shares[kind])].map((share) => share.toFixed(1))),
      );
    }
    console.log(
      `\n${name}: the page in headless Chromium (${pids.length} processes), % of one core`,
    );
    console.log('state'.padEnd(8) + cells(COLUMNS));
    for (const row of rows) console.log(row);
    console.log(`load average before / after: ${before} / ${load()}`);
  } finally {
    await chromium.close();
    server.close();
  }
}

// NAME=FOLDER for each site to measure, one after the other; by default the built page.
const sites = process.argv.slice(2).map((entry) => entry.split(/=(.*)/s).slice(0, 2));
for (const [name, folder] of sites.length > 0 ? sites : [['current', site]])
  await measure(name, resolve(folder));
