"""The points of a sweep, their seeds, scoring against targets, and successive halving."""

import itertools
import math
import re

from .errors import SweepError

_NUMBER = r"[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?"
_VARY = re.compile(rf"^(?P<name>[^=]+)=(?P<lo>{_NUMBER}):(?P<hi>{_NUMBER}):(?P<step>{_NUMBER})$")
_TARGET = re.compile(rf"^(?P<bot>[a-z]+)=(?P<lo>{_NUMBER}):(?P<hi>{_NUMBER})$")
MAX_POINTS = 100000


def _finite(text, what):
    value = float(text)
    if not math.isfinite(value) or abs(value) > 3.4e38:
        raise SweepError(f"{what}: {text} does not fit a float")
    return value


def parse_vary(text):
    """NAME=FROM:TO:STEP -> (name, [values]), inclusive of TO within rounding."""
    match = _VARY.match(text)
    if not match:
        raise SweepError(f'--vary "{text}" is not NAME=FROM:TO:STEP')
    lo, hi, step = (_finite(match[k], f'--vary "{text}"') for k in ("lo", "hi", "step"))
    if step <= 0 or hi < lo:
        raise SweepError(f'--vary "{text}" is an empty range (FROM <= TO and STEP > 0)')
    count = int(math.floor((hi - lo) / step + 1e-9)) + 1
    if count > MAX_POINTS:
        raise SweepError(f'--vary "{text}" has more than {MAX_POINTS} values')
    return match["name"].strip(), [round(lo + i * step, 10) for i in range(count)]


def parse_target(text):
    match = _TARGET.match(text)
    if not match:
        raise SweepError(f'--target "{text}" is not BOT=LOW:HIGH')
    lo, hi = _finite(match["lo"], "--target"), _finite(match["hi"], "--target")
    if not 0 <= lo <= hi <= 1:
        raise SweepError(f'--target "{text}" is an empty band (0 <= LOW <= HIGH <= 1)')
    return match["bot"], (lo, hi)


def grid(varies):
    names = [name for name, _ in varies]
    points = [dict(zip(names, values)) for values in itertools.product(*(v for _, v in varies))]
    if len(points) > MAX_POINTS:
        raise SweepError(f"the grid has {len(points)} points, more than {MAX_POINTS}")
    return points


def shard_seed(base_seed, point_index, shard_index, shard_races):
    """Race seeds of a shard. Every point plays the same races (seed + race number), so points are compared
    on equal luck and a point's shards together are exactly `--balance --races R --seed base`."""
    del point_index  # the same races for every point, on purpose
    return base_seed + shard_index * shard_races


def wilson(wins, races, z=1.96):
    """95 % Wilson score interval of a win rate."""
    if races == 0:
        return 0.0, 1.0
    rate = wins / races
    centre = (rate + z * z / (2 * races)) / (1 + z * z / races)
    half = z * math.sqrt(rate * (1 - rate) / races + z * z / (4 * races * races)) / (1 + z * z / races)
    return max(0.0, centre - half), min(1.0, centre + half)


def miss(rows, targets):
    """How far the point's win rates lie outside their bands, summed (0 when every target is met)."""
    total = 0.0
    for bot, (lo, hi) in targets.items():
        row = rows.get(bot)
        if row is None:
            raise SweepError(f'--target names bot "{bot}", which the balance report does not play')
        rate = row["wins"] / row["races"]
        total += max(0.0, lo - rate, rate - hi)
    return total


def off_centre(rows, targets):
    """Summed distance of the win rates from their bands' centres: among points that meet every target,
    the one with the most room on both sides is the safest to ship."""
    return sum(abs(rows[bot]["wins"] / rows[bot]["races"] - (lo + hi) / 2) for bot, (lo, hi) in targets.items())


def order_key(rows, targets, index):
    """Best first: least miss, then nearest the bands' centres, then the lower point index (ties break the
    same way every time)."""
    return round(miss(rows, targets), 9), round(off_centre(rows, targets), 9), index


def rank(indices, results, targets):
    return sorted(indices, key=lambda i: order_key(results[i], targets, i))


def halving_rungs(point_count, shards, keep_at_most=4):
    """(points kept, shards played) per rung: half the points go on, each rung doubling the races."""
    rungs = []
    kept, played = point_count, 1
    while kept > keep_at_most and played < shards:
        rungs.append((kept, played))
        kept, played = max(keep_at_most, math.ceil(kept / 2)), min(shards, played * 2)
    rungs.append((kept, shards))
    return rungs
