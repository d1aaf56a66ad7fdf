// Prints the page's benchmark table as Chromium measures it (scripts/web --bench).
import { benchmarkTable, launchBrowser, serveSite } from './support.js';

const server = await serveSite();
const chromium = await launchBrowser();
try {
  process.stdout.write(await benchmarkTable(chromium.browser, server.url));
} finally {
  await chromium.close();
  server.close();
}
