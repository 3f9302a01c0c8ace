// The browser build in Debian's headless chromium, as a phone would hold it: 390 x 844 CSS pixels at a
// pixel ratio of 3 with touch. Serves build/web/ from a loopback server of its own, then checks that
// TAP TO PLAY is drawn, that the sound starts with the first tap, that a finger on the joystick moves the
// player, that hiding the page pauses the game and its sound, that a race plays to its Win or Lose panel
// with its sounds heard, that the saved level count and a mute survive a reload (muted, nothing plays),
// that the console stays free of errors, that a corrupt settings entry is handled as a corrupt settings
// file, and that the developer's tools show with ?dev=1 and only then.
//
//   node web/test/browser_test.mjs build/web [--screenshot docs/phone.png] [--replay run.jsonl]
//
// Exit status 0 on success, 1 on a failed check, 77 when chromium cannot start (ctest reports a skip).

import fs from "node:fs";
import { startBrowser, servePage, openGame, canvasStats, sleep, waitForState } from "./page_driver.mjs";

const args = process.argv.slice(2);
const pageFolder = args[0];
const screenshotPath = args.includes("--screenshot") ? args[args.indexOf("--screenshot") + 1] : null;

const failures = [];
function check(isTrue, what) {
  console.log((isTrue ? "ok   " : "FAIL ") + what);
  if (!isTrue) failures.push(what);
}

const browser = await startBrowser();
const server = await servePage(pageFolder);
try {
  // First visit: start from level 3 so a kept count cannot be mistaken for the default.
  const { page, errors, loadingShot } = await openGame(browser, server, "?seed=7&level=3");
  await waitForState(page, (s) => s.labels && s.labels["TAP TO PLAY"], 60000, "TAP TO PLAY");
  const start = await canvasStats(page);
  const startShot = await page.screenshot();
  check(start.colours > 50, `TAP TO PLAY is drawn (${start.colours} colours on the canvas)`);
  check(!startShot.equals(loadingShot), "the start screen differs from the loading screen");
  if (screenshotPath) fs.writeFileSync(screenshotPath, startShot);

  let state = await page.evaluate(() => window.stonesprint.state());
  check(!state.developerTools && !state.labels["DBG"], "without ?dev=1 no developer's tool shows");
  // A phone's browser holds the page's sound until the player touches it, and the first tap must let it run.
  // Headless chromium lets a page play at once whatever its autoplay switch says, so the test holds it as a
  // phone would.
  let audio = await page.evaluate(() => {
    const sound = window.stonesprint.audio();
    return sound && Module.stonesprintAudio.context.suspend().then(() => window.stonesprint.audio());
  });
  check(audio && audio.context === "suspended", `before the first tap the sound waits (${audio && audio.context})`);
  const [tapX, tapY] = state.labels["TAP TO PLAY"];
  await page.touchscreen.tap(tapX, tapY);
  state = await waitForState(page, (s) => s.joystick && !s.labels["TAP TO PLAY"], 30000, "the joystick");
  audio = await waitForAudio(page, (a) => a.context === "running", "the sound to run");
  check(audio.context === "running" && audio.plays.music >= 1 && audio.plays.button >= 1,
        `after the first tap the page's sound runs: ${JSON.stringify(audio)}`);
  const before = state.player;
  const [stickX, stickY, reach] = state.joystick;
  // A thumb: down on the joystick, pushed forward to its rim, and held.
  await page.touchscreen.touchStart(stickX, stickY);
  for (let step = 1; step <= 4; ++step) await page.touchscreen.touchMove(stickX, stickY - (reach * step) / 4);
  // Each step of the way on its own, so a failure says where the thumb was lost: the press, the pushes, the race.
  state = await waitForState(page, (s) => s.stick && s.stick.held, 30000, "the joystick held");
  state = await waitForState(page, (s) => s.stick.direction[1] > 0.9, 30000, "the joystick pushed forward");
  check(state.stick.held && state.stick.direction[1] > 0.9,
        `the joystick leans forward under the thumb (${JSON.stringify(state.stick)})`);
  state = await waitForState(page, (s) => s.playerHasInput, 30000, "the race to take the finger");
  state = await waitForState(page, (s) => s.player && distance(s.player, before) > 0.5, 30000, "the player moving");
  check(distance(state.player, before) > 0.5,
        `the player runs while the joystick is held (moved ${distance(state.player, before).toFixed(2)} m)`);

  // The page hidden (another tab, the phone locked): the game pauses and lets the finger go.
  await page.evaluate(setPageHidden, true);
  state = await waitForState(page, (s) => s.paused, 30000, "the pause");
  const pausedAt = state.player;
  await sleep(1000);
  state = await page.evaluate(() => window.stonesprint.state());
  check(state.paused && state.timeScale === 0 && distance(state.player, pausedAt) < 1e-3,
        "the game pauses while the page is hidden");
  audio = await waitForAudio(page, (a) => a.context === "suspended", "the sound to pause");
  check(audio.context === "suspended", "the sound pauses while the page is hidden");
  await page.touchscreen.touchEnd();
  await page.evaluate(setPageHidden, false);
  state = await waitForState(page, (s) => !s.paused && s.timeScale === 1, 30000, "the end of the pause");
  check(!state.paused, "it plays on when the page shows again");
  audio = await waitForAudio(page, (a) => a.context === "running", "the sound to go on");
  check(audio.context === "running", "and so does the sound");

  // Hold on to the end; out of stone with a burst of taps at ten a second.
  const deadline = Date.now() + 240000;
  let race = null;
  let isHolding = false;
  while (Date.now() < deadline) {
    state = await page.evaluate(() => window.stonesprint.state());
    if (state.races.length > 0) {
      race = state.races[0];
      break;
    }
    if (state.labels["Tap to break free!"]) {
      if (isHolding) await page.touchscreen.touchEnd();
      isHolding = false;
      const [x, y] = state.labels["Tap to break free!"];
      for (let tap = 0; tap < 10; ++tap) {
        await page.touchscreen.tap(x, y + 120);
        await sleep(100);
      }
    } else if (!isHolding && state.joystick) {
      const [x, y, r] = state.joystick;
      await page.touchscreen.touchStart(x, y);
      await page.touchscreen.touchMove(x, y - r);
      isHolding = true;
    } else {
      await sleep(100);
    }
  }
  if (isHolding) await page.touchscreen.touchEnd();
  check(race !== null, "the race ends" + (race ? `: ${JSON.stringify(race)}` : " within four minutes"));
  if (race) {
    // The panel's words for the place: praise for a win, a line by how far back for a loss.
    const praise = ["AMAZING!", "GREAT!", "COOL!"];
    const panel = race.result === "win" ? praise[race.place - 1]
                                        : race.place === 4 ? "So close!" : race.place <= 6 ? "Nice try!" : "Keep running!";
    state = await waitForState(page, (s) => s.labels[panel], 30000, panel);
    check(Boolean(state.labels[panel]), `the ${race.result === "win" ? "Win" : "Lose"} panel reads ${panel}`);
    // The race was heard: the footsteps, the watcher's warning before each look, the end's own sound.
    audio = await page.evaluate(() => window.stonesprint.audio());
    check(audio.plays.run >= 1 && audio.plays.warning >= 1 && audio.plays[race.result] >= 1,
          `the race's sounds were started: ${JSON.stringify(audio.plays)}`);
  }
  const keptLevel = state.level;
  // ?level=3 is the third level, a saved count of 2 levels completed; a win would have raised it.
  check(keptLevel >= 2, `the saved level count is ${keptLevel}`);
  await page.evaluate(() => window.stonesprint.flush());

  // Reload without any level on the address: the count must come from IndexedDB.
  await page.goto(server.url + "?seed=7");
  state = await waitForState(page, (s) => s.labels && s.labels["TAP TO PLAY"], 60000, "TAP TO PLAY after a reload");
  check(state.level === keptLevel, `after a reload the saved level count is still ${keptLevel} (${state.level})`);

  // Muted with the start panel's button, the mute is kept, and a race after a reload plays nothing at all.
  await page.touchscreen.tap(...state.labels["SOUND ON"]);
  await waitForState(page, (s) => s.labels["SOUND OFF"], 30000, "SOUND OFF");
  await page.evaluate(() => window.stonesprint.flush());
  await page.goto(server.url + "?seed=7");
  state = await waitForState(page, (s) => s.labels && s.labels["TAP TO PLAY"], 60000, "TAP TO PLAY muted");
  check(Boolean(state.labels["SOUND OFF"]), "after a reload the sound is still off");
  await page.touchscreen.tap(...state.labels["TAP TO PLAY"]);
  state = await waitForState(page, (s) => s.joystick, 30000, "the joystick, muted");
  await page.touchscreen.touchStart(state.joystick[0], state.joystick[1]);
  await page.touchscreen.touchMove(state.joystick[0], state.joystick[1] - state.joystick[2]);
  await sleep(3000);
  await page.touchscreen.touchEnd();
  audio = await page.evaluate(() => window.stonesprint.audio());
  check(audio.context === "running" && Object.keys(audio.plays).length === 0 && audio.voices === 0,
        `muted, nothing plays: ${JSON.stringify(audio)}`);
  check(errors.length === 0, "no error on the console" + (errors.length ? ": " + errors.join(" | ") : ""));

  // A torn or garbled settings entry in IndexedDB is a corrupt settings file, as on the desktop: one error
  // line, the file moved aside, the game starts from the beginning.
  await page.evaluate(async () => {
    Module.FS.writeFile("/data/settings.json", '{"level": 4, "tutorial');
    await window.stonesprint.flush();
  });
  await page.goto(server.url + "?seed=7");
  state = await waitForState(page, (s) => s.labels && s.labels["TAP TO PLAY"], 60000, "TAP TO PLAY after corruption");
  const aside = await page.evaluate(() => Module.FS.readdir("/data").filter((name) => name.includes(".corrupt-")));
  check(state.level === 0, `a corrupt settings entry starts the game over (level count ${state.level})`);
  check(aside.length === 1, `the corrupt entry is kept aside (${aside.join(", ")})`);
  check(errors.length === 1 && errors[0].includes("Settings file /data/settings.json is corrupt"),
        `one error line names the corrupt file (${errors.join(" | ")})`);
  await page.close();

  // ?dev=1 is the desktop's --dev: the DBG button shows, and with it the developer's tools.
  const developer = await openGame(browser, server, "?seed=7&dev=1");
  state = await waitForState(developer.page, (s) => s.labels && s.labels["TAP TO PLAY"], 60000, "TAP TO PLAY, ?dev=1");
  check(state.developerTools && Boolean(state.labels["DBG"]), "with ?dev=1 the DBG button shows");
  check(developer.errors.length === 0, "no error on the console with ?dev=1" +
        (developer.errors.length ? ": " + developer.errors.join(" | ") : ""));
  await developer.page.close();
} catch (error) {
  failures.push(error.message);
  console.log("FAIL " + error.message);
} finally {
  await browser.close();
  server.close();
}

// Polls the page's sound report until `isReady` holds; throws naming `what` after 30 s.
async function waitForAudio(page, isReady, what) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const audio = await page.evaluate(() => window.stonesprint.audio());
    if (audio && isReady(audio)) return audio;
    if (Date.now() > deadline) throw new Error(`waited 30 s for ${what}; last report ${JSON.stringify(audio)}`);
    await sleep(100);
  }
}

// What the browser does when the tab goes to the background, as the page sees it.
function setPageHidden(isHidden) {
  Object.defineProperty(document, "hidden", { value: isHidden, configurable: true });
  Object.defineProperty(document, "visibilityState", { value: isHidden ? "hidden" : "visible", configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
}

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

console.log(failures.length === 0 ? "browser test: every check passed" : `browser test: ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
