"""stonesprint-sweep: search a level's tuning with the game's own balance report, on a Dask cluster."""

import argparse
import json
import math
import os
import sys
import tempfile

from .errors import SweepError
from . import overrides, report, runner, search, shard

MAX_LEVEL_BYTES = 8 * 1024 * 1024
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


class _Parser(argparse.ArgumentParser):
    def error(self, message):
        raise SweepError(message)


def parse_args(argv):
    parser = _Parser(prog="stonesprint-sweep", description=__doc__)
    parser.add_argument("level", help="the level file (its root names the level in the main scene)")
    parser.add_argument("--vary", action="append", default=[], metavar="NAME=FROM:TO:STEP", required=True)
    parser.add_argument("--target", action="append", default=[], metavar="BOT=LOW:HIGH", required=True)
    parser.add_argument("--races", type=int, default=50, help="races a point plays (default 50)")
    parser.add_argument("--shard-races", type=int, default=10, help="races one task plays (default 10)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the first race (default 1)")
    parser.add_argument("--halving-above", type=int, default=16,
                        help="more points than this: successive halving instead of the full grid (default 16)")
    parser.add_argument("--scheduler", help="tcp://HOST:8786 of a running dask-scheduler")
    parser.add_argument("--workers", type=int, help="local cluster size (default: the machine's cores)")
    parser.add_argument("--assets", help="assets folder (default: the repository's)")
    parser.add_argument("--executable", help="stonesprint binary (default: build/release or build/dev)")
    parser.add_argument("--svg", help="write the search as an SVG")
    parser.add_argument("--apply", action="store_true", help="write the best point into the level file")
    args = parser.parse_args(argv)
    for name, low, high in (("races", 1, 100000), ("shard-races", 1, 100000), ("seed", 0, 2**63),
                            ("halving-above", 1, 100000), ("workers", 1, 1024)):
        value = getattr(args, name.replace("-", "_"))
        if value is not None and not low <= value <= high:
            raise SweepError(f"--{name} takes a whole number from {low} to {high}, not {value}")
    return args


def _refuse_big_float(text):
    value = float(text)
    if not math.isfinite(value) or abs(value) > 3.4028234e38:
        raise ValueError(f"the number {text} does not fit a float")
    return value


def read_level(path):
    if not os.path.isfile(path):
        raise SweepError(f"{path}: not a regular file")
    if os.path.getsize(path) > MAX_LEVEL_BYTES:
        raise SweepError(f"{path}: larger than 8 MiB")
    try:
        with open(path, encoding="utf-8") as file:
            level = json.load(file, parse_float=_refuse_big_float)
        overrides.level_root(level)
    except (ValueError, SweepError) as error:
        raise SweepError(f"{path}: {error}") from None
    return level


def write_atomically(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".sweep-", suffix=".json")
    try:
        with os.fdopen(handle, "w", encoding="utf-8") as file:
            file.write(text)
            file.flush()
            os.fsync(file.fileno())
        os.chmod(temporary, os.stat(path).st_mode & 0o777)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise


def default_executable():
    for preset in ("release", "dev"):
        candidate = os.path.join(REPO, "build", preset, "app", "stonesprint")
        if os.access(candidate, os.X_OK):
            return candidate
    raise SweepError("no stonesprint build found: build it or give --executable")


def prepare(args):
    """Everything checked before a task runs: the sweep and the resolved executable and assets."""
    level = read_level(args.level)
    varies = [search.parse_vary(text) for text in args.vary]
    targets = dict(search.parse_target(text) for text in args.target)
    executable = os.path.abspath(args.executable) if args.executable else default_executable()
    if not os.access(executable, os.X_OK):
        raise SweepError(f"{executable}: not an executable")
    assets = os.path.abspath(args.assets or os.path.join(REPO, "assets"))
    if not os.path.isfile(os.path.join(assets, "scenes", "main.json")):
        raise SweepError(f"{assets}: no scenes/main.json in the assets folder")
    sweep = runner.Sweep(level, varies, targets, args.races, args.shard_races, args.seed)
    for index in (0, len(sweep.points) - 1):  # the corners: a wrong path or a refused value shows here
        try:
            problem = shard.validate(executable, assets, sweep.level_for(index))
        except SweepError as error:
            raise SweepError(f"{args.level}: {error}") from None
        if problem:
            raise SweepError(f"{args.level}: fails validation: {problem}")
    return sweep, executable, assets


def sweep_table(args, on_result=None, client=None):
    """Run the sweep; returns (sweep, table rows best first)."""
    sweep, executable, assets = prepare(args)
    cluster = None
    if client is None:
        client, cluster = runner.connect(args.scheduler, args.workers)
    try:
        played = runner.run(sweep, client, executable, assets, args.halving_above, on_result)
    finally:
        if cluster is not None:
            client.close()
            cluster.close()
    return sweep, report.table_rows(sweep, played)


def main(argv=None):
    try:
        args = parse_args(sys.argv[1:] if argv is None else argv)
        sweep, rows = sweep_table(args)
        print(report.format_table(sweep, rows))
        if args.svg:
            write_atomically_new(args.svg, report.svg(sweep, rows, os.path.basename(args.level)))
        if args.apply:
            best = rows[0]
            level = sweep.level_for(best["point"])
            write_atomically(args.level, json.dumps(level, indent=1) + "\n")
            state = "meets every target" if best["miss"] == 0 else "meets no point's targets: the closest"
            values = ", ".join(f"{name}={value:g}" for name, value in best["values"].items())
            print(f"applied {values} ({state}) to {args.level}")
    except SweepError as error:
        print(f"stonesprint-sweep: {error}", file=sys.stderr)
        return 2
    return 0


def write_atomically_new(path, text):
    if not os.path.exists(path):
        with open(path, "a", encoding="utf-8"):
            pass
    write_atomically(path, text)
