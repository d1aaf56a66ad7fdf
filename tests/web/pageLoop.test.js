// The page's loop of passes, which sleeps between them: a hidden page holds a paced run where
// it is, and the run goes on once the page is shown again, to the frame the native engine shows
// at the same pass.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  dumpingRun,
  dumpOfPage,
  engineRunning,
  exitStatus,
  firstDifference,
  nativeDump,
  pageTests,
} from './support.js';

const session = pageTests();

test('a hidden page holds a paced run, which goes on once the page is shown again', async () => {
  // Paced, the run would close before pass 50, half a second after it started.
  const words = ['--close', '50'];
  await session.withPage(async ({ page, messages }) => {
    await page.evaluateOnNewDocument(() => {
      window.pageIsHidden = true;
      Object.defineProperty(Document.prototype, 'hidden', { get: () => window.pageIsHidden });
    });
    await page.goto(dumpingRun(session.url, words));
    await engineRunning(page);
    await new Promise((done) => setTimeout(done, 1500));
    assert.doesNotMatch(await page.title(), /exit/, 'the hidden page ran its passes');
    await page.evaluate(() => {
      window.pageIsHidden = false;
    });
    assert.equal(await exitStatus(page, 10000), 0, messages.join('\n'));
    assert.equal(firstDifference(await dumpOfPage(page), nativeDump(['--frames', '50'])), null);
  });
});
