// The page's dump of a command line is the native engine's dump of the same command line, pixel
// for pixel: the logos, the titles, rooms of several levels reached by key releases, the last
// room, and a run ended by a close.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  dumpingRun,
  dumpOfPage,
  exitStatus,
  firstDifference,
  nativeDump,
  pageTests,
} from './support.js';

// The logos take 217 and 326 passes on the demo data set; a level's title then lasts 256.
const releases = (first, last, step) => {
  const words = [];
  for (let pass = first; pass <= last; pass += step) words.push('--release', `${pass}:fire`);
  return words;
};

const scenarios = [
  { name: 'the first logo fading in', words: ['--frames', '5'] },
  { name: 'the first logo held', words: ['--frames', '60'] },
  { name: 'the second logo fading out', words: ['--frames', '330'] },
  { name: 'the text page behind the panel', words: ['--frames', '440'] },
  { name: 'the title of level 1', words: ['--frames', '600'] },
  {
    name: 'the title of level 4, cut short by a release during the logos',
    words: ['4', '--frames', '560', '--release', '300:fire'],
  },
  {
    name: 'a fire lost to a later release of another key',
    words: ['4', '--frames', '560', '--release', '300:fire', '--release', '301:lctrl'],
  },
  { name: 'room 3 of level 2', words: ['2', '--frames', '700', ...releases(600, 640, 20)] },
  {
    name: "a room of level 6 with the player's bar filling",
    words: ['6', '--frames', '620', ...releases(550, 610, 30)],
  },
  {
    name: 'the last room of level 3, releases past it',
    words: ['3', '--frames', '800', ...releases(550, 790, 10)],
  },
  {
    name: 'level 5 with Space as the fire key, ended by a close',
    words: [
      '5',
      '--headless',
      '--fire',
      'space',
      '--close',
      '650',
      '--release',
      '560:space',
      '--release',
      '600:space',
    ],
  },
];

const session = pageTests();

for (const { name, words } of scenarios) {
  test(`the page's dump equals the native one: ${name}`, async () => {
    const expected = nativeDump(words);
    await session.withPage(async ({ page, messages }) => {
      await page.goto(dumpingRun(session.url, words));
      assert.equal(await exitStatus(page), 0, messages.join('\n'));
      assert.equal(firstDifference(await dumpOfPage(page), expected), null);
    });
  });
}
