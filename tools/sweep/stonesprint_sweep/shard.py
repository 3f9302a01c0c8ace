"""One shard: the real executable's balance report for one tuning of one level, on a private assets copy.

The copy holds the overridden level file and a main scene that lists only that level, so the report covers
exactly it. Runs on a Dask worker: everything it needs travels in its arguments.
"""

import json
import os
import shutil
import subprocess
import tempfile

from .errors import SweepError

SWEEP_SCENE = "scenes/sweep_level.json"


def _level_manager(node):
    stack = [node]
    while stack:
        current = stack.pop()
        for component in current.get("components") or []:
            if component.get("type") == "LevelManager":
                return component
        stack.extend(current.get("children") or [])
    return None


def single_level_scene(scene, level_name):
    """The main scene with the one level: the others leave the LevelManager's list and the objects."""
    scene = json.loads(json.dumps(scene))
    instances = [o for o in scene.get("objects", []) if str(o.get("template", "")).startswith("levels/")]
    ours = [o for o in instances if o.get("name") == level_name]
    if not ours:
        raise SweepError(f"the main scene has no level named {level_name}")
    scene["objects"] = [o for o in scene["objects"] if o not in instances or o is ours[0]]
    for root in scene["objects"]:
        manager = _level_manager(root)
        if manager is not None:
            manager["levels"] = [level_name]
    return scene, ours[0]["template"]


def prepare_assets(assets, level, folder):
    """Copy the assets into folder/assets with the level written in place of its shipped file."""
    target = os.path.join(folder, "assets")
    shutil.copytree(assets, target, symlinks=False)
    with open(os.path.join(assets, "scenes", "main.json"), encoding="utf-8") as file:
        scene = json.load(file)
    scene, template = single_level_scene(scene, level["objects"][0]["name"])
    with open(os.path.join(target, template), "w", encoding="utf-8") as file:
        json.dump(level, file, indent=1)
    with open(os.path.join(target, SWEEP_SCENE), "w", encoding="utf-8") as file:
        json.dump(scene, file, indent=1)
    return target


def run_shard(executable, assets, level, races, seed, timeout=1800):
    """Rows of `--balance --json` for one shard: {bot: {"races", "wins", "placeSum"}}."""
    with tempfile.TemporaryDirectory(prefix="stonesprint-shard-") as folder:
        copy = prepare_assets(assets, level, folder)
        command = [executable, "--balance", "--races", str(races), "--seed", str(seed), "--json", "--jobs", "1",
                   "--assets", copy, "--scene", SWEEP_SCENE, "--data-dir", os.path.join(folder, "data")]
        done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, check=False)
        if done.returncode != 0:
            last = (done.stderr.strip().splitlines() or ["no message"])[-1]
            raise RuntimeError(f"stonesprint exit {done.returncode}: {last}")
        return parse_rows(done.stdout)


def parse_rows(text):
    rows = {}
    for line in text.splitlines():
        row = json.loads(line)
        if "bot" not in row:
            continue
        wins = round(row["winRate"] * row["races"])
        rows[row["bot"]] = {"races": row["races"], "wins": wins, "placeSum": row["meanPlace"] * row["races"]}
    return rows


def validate(executable, assets, level):
    """None when the overridden level loads and passes the validator, else its first problem line."""
    with tempfile.TemporaryDirectory(prefix="stonesprint-check-") as folder:
        copy = prepare_assets(assets, level, folder)
        done = subprocess.run([executable, "--validate-levels", "--assets", copy], capture_output=True,
                              text=True, timeout=300, check=False)
        if done.returncode == 0:
            return None
        lines = (done.stdout + done.stderr).strip().splitlines()
        return lines[0].replace(copy + os.sep, "") if lines else f"validator exit {done.returncode}"
