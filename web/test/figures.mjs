// The browser build's figures for the README (not a test: it prints, it does not judge): the time from
// navigation to the first drawn frame, and the frame times of level 5 while the watcher looks, with the
// reckless bot playing, at the frame benchmark's size (540 x 1170 pixels: 270 x 585 CSS pixels at a ratio
// of 2). Two times per frame: the game's own work inside the frame (update and the GL calls issued), and
// the interval between animation frames as the page shows them.
//
// `renderer` is how chromium draws: llvmpipe (Mesa's, through ANGLE's OpenGL ES backend: the software
// renderer the desktop's frame benchmark draws with, so the two frame times compare the builds and not
// two rasterisers) or swiftshader (chromium's own software WebGL).
//
//   node web/test/figures.mjs build/web [seconds] [llvmpipe|swiftshader]

import { startBrowser, servePage, sleep } from "./page_driver.mjs";

const [pageFolder, secondsText, rendererName] = process.argv.slice(2);
const seconds = Number(secondsText || 30);
const renderer = rendererName || "llvmpipe";

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.round(share * (sorted.length - 1)))];
}

const browser = await startBrowser(renderer);
const server = await servePage(pageFolder);
try {
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 270, height: 585, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
                       userAgent: await browser.userAgent() });
  // Level 5 (a saved count of four); ?frames keeps every frame's times from the first on.
  await page.goto(server.url + "?seed=1&level=5&bot=reckless&frames");
  await page.waitForFunction(() => window.stonesprint && window.stonesprint.firstFrameAt, { timeout: 120000 });
  const firstFrame = await page.evaluate(() => window.stonesprint.firstFrameAt);
  // Where the time to the first frame went: the downloads, the runtime (the .wasm compiled and started),
  // the saved data read from IndexedDB, the scene loaded (shaders built), the first frame drawn.
  const steps = await page.evaluate(() => {
    const step = {};
    for (const entry of performance.getEntriesByType("resource")) {
      const name = entry.name.split("/").pop();
      if (name.startsWith("stonesprint.")) step[name] = Math.round(entry.responseEnd);
    }
    for (const mark of performance.getEntriesByType("mark")) step[mark.name] = Math.round(mark.startTime);
    return step;
  });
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
  const drawnBy = await page.evaluate(() => {
    const gl = document.createElement("canvas").getContext("webgl2");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "unknown";
  });
  console.log(JSON.stringify({
    renderer: drawnBy,
    navigationToFirstFrameMs: Math.round(firstFrame), firstFrameSteps: steps,
    frames: frames.length, lookingFrames: looking.length, level: state.level + 1,
    lookWorkMedianMs: Number(percentile(work, 0.5).toFixed(2)), lookWorkP95Ms: Number(percentile(work, 0.95).toFixed(2)),
    lookIntervalMedianMs: Number(percentile(looking, 0.5).toFixed(2)),
    lookIntervalP95Ms: Number(percentile(looking, 0.95).toFixed(2)),
  }));
} finally {
  await browser.close();
  server.close();
}
