// Shared by the browser test and the figures script: Debian's chromium through puppeteer-core, a loopback
// static server for build/web/, and the page opened as a phone (390 x 844 CSS pixels, ratio 3, touch).

import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream", ".jsonl": "application/x-ndjson", ".png": "image/png" };

// How chromium draws WebGL 2 on a machine without a GPU: SwiftShader (its own, the default) or Mesa's
// llvmpipe through ANGLE's OpenGL ES backend, the software renderer the desktop build draws with.
const kRendererArgs = {
  swiftshader: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  llvmpipe: ["--use-angle=gl-egl"],
};

// Chromium, or exit 77 (ctest's skip) with one line saying why it could not start.
export async function startBrowser(renderer = "swiftshader") {
  if (!kRendererArgs[renderer]) throw new Error(`unknown renderer "${renderer}": llvmpipe or swiftshader`);
  const executablePath = process.env.CHROMIUM || "/usr/bin/chromium";
  try {
    return await puppeteer.launch({
      executablePath, headless: true,
      args: ["--no-sandbox", ...kRendererArgs[renderer], "--ignore-gpu-blocklist",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
    });
  } catch (error) {
    console.log(`SKIP: chromium cannot start (${executablePath}): ${error.message.split("\n")[0]}`);
    process.exit(77);
  }
}

// Files of `folder` only (no listing, nothing above it), on 127.0.0.1 at a free port.
export async function servePage(folder, extraFiles = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://page").pathname);
    const file = extraFiles[name] || path.join(root, name === "/" ? "index.html" : path.normalize(name));
    if (!extraFiles[name] && !file.startsWith(root + path.sep)) {
      response.writeHead(403);
      response.end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream" });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}

// The page as a phone shows it; `errors` collects every console error and uncaught exception. The
// screenshot is of the loading screen, taken before the game's first frame.
export async function openGame(browser, server, query = "") {
  const page = await browser.newPage();
  const errors = [];
  const lines = [];
  page.on("console", (message) => {
    lines.push(message.text());
    if (process.env.WEB_TEST_VERBOSE) console.log(`[${message.type()}] ${message.text()}`);
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(error.message));
  await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
                       userAgent: await browser.userAgent() });
  await page.goto(server.url + query, { waitUntil: "domcontentloaded" });
  const loadingShot = await page.screenshot();
  await page.waitForFunction(() => window.stonesprint && window.stonesprint.firstFrameAt, { timeout: 60000 });
  return { page, errors, lines, loadingShot };
}

// Polls the game's state until `isReady` holds; throws naming `what` after `timeout` ms.
export async function waitForState(page, isReady, timeout, what) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const state = await page.evaluate(() => window.stonesprint.state());
    if (isReady(state)) return state;
    if (Date.now() > deadline) throw new Error(`waited ${timeout / 1000} s for ${what}; last state ${JSON.stringify(state)}`);
    await sleep(100);
  }
}

// How many distinct colours the game's canvas shows (a blank canvas shows one).
export async function canvasStats(page) {
  return page.evaluate(() => {
    const source = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = 195;
    copy.height = 422;
    const context = copy.getContext("2d");
    context.drawImage(source, 0, 0, copy.width, copy.height);
    const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return { colours: colours.size };
  });
}
