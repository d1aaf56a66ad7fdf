// The page's share of a core in each state of a run (scripts/cpu-use): all of headless
// Chromium's processes while the page shows the logos, the title and a still room, measured
// in the same seconds after the page started the engine as the native runs.
import { readFileSync, readdirSync } from 'node:fs';

import { launchBrowser, openPage, serveSite } from './support.js';

const STATES = [
  ['logos', 1.0, 4.5],
  ['title', 6.0, 7.8],
  ['room', 12.0, 16.0],
];
const TICKS = 100; // the kernel's clock ticks a second (USER_HZ)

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

function cpuSeconds(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(')').pop().trim().split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // gone meanwhile
    }
  }
  return ticks / TICKS;
}

const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const sleepUntil = (when) => new Promise((done) => setTimeout(done, Math.max(0, when - Date.now())));

const server = await serveSite();
const chromium = await launchBrowser();
try {
  const { page } = await openPage(chromium.browser);
  const before = load();
  const url = new URL(server.url);
  url.searchParams.set('args', '--pacing clock');
  await page.goto(url.href);
  await page.waitForFunction(() => /^Sablewind/.test(document.title) || document.querySelector('canvas'));
  const start = Date.now();
  const pids = family(chromium.browser.process().pid);
  const shares = [];
  for (const [state, begin, end] of STATES) {
    await sleepUntil(start + begin * 1000);
    const from = cpuSeconds(pids);
    const clock = Date.now();
    await sleepUntil(start + end * 1000);
    shares.push(`${state} ${((100 * (cpuSeconds(pids) - from)) / ((Date.now() - clock) / 1000)).toFixed(1)}`);
  }
  console.log(`\nthe page (headless Chromium, ${pids.length} processes): % of one core: ${shares.join(', ')}`);
  console.log(`load average before / after: ${before} / ${load()}`);
} finally {
  await chromium.close();
  server.close();
}
