// The browser build's figures for the README (not a test: it prints, it does not judge): the time from
// navigation to the first drawn frame, and the frame times of level 5 while the watcher looks, with the
// reckless bot playing, at the frame benchmark's size (540 x 1170 pixels: 270 x 585 CSS pixels at a ratio
// of 2). Two times per frame: the game's own work inside the frame (update and the GL calls issued), and
// the interval between animation frames as the page shows them.
//
//   node web/test/figures.mjs build/web [seconds]

import { startBrowser, servePage, sleep } from "./page_driver.mjs";

const [pageFolder, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 30);

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.round(share * (sorted.length - 1)))];
}

const browser = await startBrowser();
const server = await servePage(pageFolder);
try {
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 270, height: 585, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
                       userAgent: await browser.userAgent() });
  // Level 5 comes after four completed levels; ?frames keeps every frame's times from the first on.
  await page.goto(server.url + "?seed=1&level=4&bot=reckless&frames");
  await page.waitForFunction(() => window.stonesprint && window.stonesprint.firstFrameAt, { timeout: 120000 });
  const firstFrame = await page.evaluate(() => window.stonesprint.firstFrameAt);
  await sleep(seconds * 1000);
  const frames = await page.evaluate(() => Module.frameTimes.slice());
  const looking = [];
  const work = [];
  for (let i = 1; i < frames.length; ++i) {
    if (!frames[i].looking) continue;
    looking.push(frames[i].at - frames[i - 1].at);
    work.push(frames[i].ms);
  }
  const state = await page.evaluate(() => window.stonesprint.state());
  console.log(JSON.stringify({
    navigationToFirstFrameMs: Math.round(firstFrame),
    frames: frames.length, lookingFrames: looking.length, level: state.level + 1,
    lookWorkMedianMs: Number(percentile(work, 0.5).toFixed(2)), lookWorkP95Ms: Number(percentile(work, 0.95).toFixed(2)),
    lookIntervalMedianMs: Number(percentile(looking, 0.5).toFixed(2)),
    lookIntervalP95Ms: Number(percentile(looking, 0.95).toFixed(2)),
  }));
} finally {
  await browser.close();
  server.close();
}
