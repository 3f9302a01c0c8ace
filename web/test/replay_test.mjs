// The same race on both builds: a run recorded with `stonesprint --record` on the desktop, played again in
// the browser build (the page's ?replay= parameter), must give the desktop's race line: level, result,
// place, race time and times turned to stone.
//
//   node web/test/replay_test.mjs build/web run.jsonl '{"level":1,...}'
//
// Exit status 0 when the lines agree, 1 when they part (both are printed), 77 when chromium cannot start.

import fs from "node:fs";
import { startBrowser, servePage, openGame, sleep } from "./page_driver.mjs";

const [pageFolder, replayFile, desktopLineText] = process.argv.slice(2);
const desktop = JSON.parse(desktopLineText);
const browser = await startBrowser();
const server = await servePage(pageFolder, { "/run.jsonl": replayFile });
let status = 1;
try {
  const { page, lines, errors } = await openGame(browser, server, "?replay=/run.jsonl");
  const frames = fs.readFileSync(replayFile, "utf8").split("\n").filter((line) => line.trim()).length;
  const deadline = Date.now() + 600000;
  while (!lines.some((line) => line.includes('"replayFinished"')) && errors.length === 0 && Date.now() < deadline)
    await sleep(200);
  const raceLines = lines.filter((line) => line.startsWith('{"level"')).map((line) => JSON.parse(line));
  const web = raceLines[0];
  console.log(`desktop: ${JSON.stringify(desktop)}`);
  console.log(`browser: ${JSON.stringify(web ?? null)} (${frames} lines in the recording)`);
  const keys = ["level", "result", "place", "raceSeconds", "turnedToStone"];
  if (errors.length > 0) {
    console.log("FAIL the console reported: " + errors.join(" | "));
  } else if (!web) {
    console.log("FAIL the browser build decided no race from the recording");
  } else {
    const parted = keys.filter((key) => web[key] !== desktop[key]);
    if (parted.length === 0) {
      console.log("ok   the browser build replays the desktop's race line");
      status = 0;
    } else {
      console.log("FAIL the builds part on " + parted.join(", "));
    }
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
