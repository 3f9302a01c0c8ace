"""Running a sweep's shards on a Dask cluster: a local one by default, or one at --scheduler."""

import hashlib
import json
import os

from .errors import SweepError
from . import overrides, search, shard


def connect(scheduler, workers):
    """A Dask client and, when it started one, the local cluster to close afterwards."""
    from distributed import Client, LocalCluster
    if scheduler:
        try:
            return Client(scheduler, timeout="10s"), None
        except (OSError, TimeoutError) as error:
            raise SweepError(f"cannot reach the scheduler at {scheduler}: {type(error).__name__}") from None
    cluster = LocalCluster(n_workers=workers or os.cpu_count(), threads_per_worker=1, processes=True,
                           host="127.0.0.1", dashboard_address=None)
    return Client(cluster), cluster


class Sweep:
    """The points, their levels and the shard results gathered so far (by point and shard index)."""

    def __init__(self, level, varies, targets, races, shard_races, seed):
        self.level, self.targets, self.seed = level, targets, seed
        root_name = level["objects"][0]["name"]
        self.paths = {name: overrides.full_path(name, root_name) for name, _ in varies}
        self.points = search.grid(varies)
        self.shard_races = min(shard_races, races)
        self.shards = -(-races // self.shard_races)
        self.races = races
        self.results = {}  # (point, shard) -> rows

    def level_for(self, point_index):
        point = self.points[point_index]
        return overrides.apply(self.level, {self.paths[name]: value for name, value in point.items()})

    def shard_races_of(self, shard_index):
        return min(self.shard_races, self.races - shard_index * self.shard_races)

    def rows(self, point_index, shard_count):
        total = {}
        for shard_index in range(shard_count):
            for bot, row in self.results[(point_index, shard_index)].items():
                into = total.setdefault(bot, {"races": 0, "wins": 0, "placeSum": 0.0})
                for key in into:
                    into[key] += row[key]
        return total


def _key(level, races, seed, point_index, shard_index):
    digest = hashlib.sha1(json.dumps(level, sort_keys=True).encode()).hexdigest()[:16]
    return f"shard-{point_index}-{shard_index}-{races}-{seed}-{digest}"


def run(sweep, client, executable, assets, halving_above, on_result=None):
    """Play every rung (successive halving past `halving_above` points); returns {point: shards played}."""
    from distributed import as_completed
    levels, played = {}, {}
    indices = list(range(len(sweep.points)))
    rungs = search.halving_rungs(len(indices), sweep.shards) if len(indices) > halving_above \
        else [(len(indices), sweep.shards)]
    previous = None
    for kept, shard_count in rungs:
        if previous is not None:
            ranked = search.rank(indices, {i: sweep.rows(i, previous) for i in indices}, sweep.targets)
            indices = ranked[:kept]
        where = {}
        played.update({i: shard_count for i in indices})
        for point_index in indices:
            level = levels.setdefault(point_index, sweep.level_for(point_index))
            for shard_index in range(shard_count):
                if (point_index, shard_index) in sweep.results:
                    continue
                races = sweep.shard_races_of(shard_index)
                seed = search.shard_seed(sweep.seed, point_index, shard_index, sweep.shard_races)
                future = client.submit(shard.run_shard, executable, assets, level, races, seed, retries=2,
                                       key=_key(level, races, seed, point_index, shard_index), pure=False)
                where[future.key] = (future, (point_index, shard_index))
        for future in as_completed([future for future, _ in where.values()]):
            place = where[future.key][1]
            try:
                sweep.results[place] = future.result()
            except Exception as error:  # the shard failed or Dask gave it up (KilledWorker): one line
                raise SweepError(f"point {place[0]}, shard {place[1]}: {error}") from None
            if on_result is not None:
                on_result(place)
        previous = shard_count
    return played
