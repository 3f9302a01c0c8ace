"""The sweep on real Dask clusters over the real executable: its table against direct balance runs, on one
and two workers, with a worker killed mid-sweep, and bad input refused with one line."""

import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from stonesprint_sweep import cli, search, shard
from stonesprint_sweep.errors import SweepError

EXECUTABLE = os.environ["STONESPRINT_EXE"]
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVEL1 = os.path.join(REPO, "assets", "levels", "level1.json")
ENTRY = os.path.join(REPO, "tools", "sweep", "stonesprint-sweep")
# Two points of two one-race shards on the shortest level: small enough for a loaded machine.
SMALL = [LEVEL1, "--vary", "ai.regularMovementSpeed=0.06:0.09:0.03", "--target", "careful=0.9:1",
         "--target", "reckless=0:0.1", "--races", "2", "--shard-races", "1", "--seed", "5",
         "--executable", EXECUTABLE, "--assets", os.path.join(REPO, "assets")]


def outcome(bots):
    """Wins and the summed places of each bot: places tell apart races that wins alone would not."""
    return {bot: (s["wins"], round(s["placeSum"], 2)) for bot, s in sorted(bots.items())}


def comparable(rows):
    return [(r["point"], r["races"], outcome(r["bots"])) for r in rows]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class LocalClusterTest(unittest.TestCase):
    def test_two_workers_match_direct_runs_and_one_worker(self):
        sweep, two = cli.sweep_table(cli.parse_args(SMALL + ["--workers", "2"]))
        _, one = cli.sweep_table(cli.parse_args(SMALL + ["--workers", "1"]))
        self.assertEqual(comparable(two), comparable(one))
        self.assertEqual(len(two), 2)
        for row in two:
            with tempfile.TemporaryDirectory() as folder:
                copy = shard.prepare_assets(os.path.join(REPO, "assets"), sweep.level_for(row["point"]), folder)
                done = subprocess.run([EXECUTABLE, "--balance", "--races", "2", "--seed", "5", "--json",
                                       "--assets", copy, "--scene", shard.SWEEP_SCENE,
                                       "--data-dir", os.path.join(folder, "data")],
                                      capture_output=True, text=True, check=True)
            direct = shard.parse_rows(done.stdout)
            self.assertEqual(outcome(row["bots"]), outcome(direct), row["values"])


class HalvingTest(unittest.TestCase):
    def test_the_better_points_play_on_and_the_rest_keep_their_first_races(self):
        args = cli.parse_args([LEVEL1, "--vary", "ai.regularMovementSpeed=0.05:0.09:0.01", "--target", "careful=0.9:1",
                               "--target", "reckless=0:0.1", "--races", "2", "--shard-races", "1", "--seed", "5",
                               "--halving-above", "4", "--workers", "3", "--executable", EXECUTABLE,
                               "--assets", os.path.join(REPO, "assets")])
        sweep, rows = cli.sweep_table(args)
        self.assertEqual([r["races"] for r in rows], [2, 2, 2, 2, 1])
        first_rung = search.rank(range(5), {i: sweep.rows(i, 1) for i in range(5)}, sweep.targets)
        self.assertEqual(rows[-1]["point"], first_rung[-1])
        self.assertEqual(sorted(r["point"] for r in rows[:4]), sorted(first_rung[:4]))


class KilledWorkerTest(unittest.TestCase):
    def setUp(self):
        self.processes = []
        port = free_port()
        self.address = f"tcp://127.0.0.1:{port}"
        env = dict(os.environ, PYTHONPATH=os.path.join(REPO, "tools", "sweep"))
        self.start(["dask-scheduler", "--host", "127.0.0.1", "--port", str(port), "--dashboard-address", ":0"], env)
        self.workers = {}
        for _ in range(2):
            worker_port = free_port()
            process = self.start(["dask-worker", self.address, "--host", "127.0.0.1", "--worker-port",
                                  str(worker_port), "--nworkers", "1", "--nthreads", "1", "--no-nanny",
                                  "--no-dashboard"], env)
            self.workers[f"tcp://127.0.0.1:{worker_port}"] = process

    def start(self, command, env):
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
        for process in self.processes:
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def test_a_killed_worker_loses_no_shard(self):
        from distributed import Client
        client = Client(self.address, timeout="30s")
        try:
            client.wait_for_workers(2, timeout=60)
            killed = []

            def kill_a_busy_worker():
                # Kill the first worker seen running a shard, while it runs it.
                while not killed:
                    for address, tasks in client.processing().items():
                        if tasks and address in self.workers:
                            self.workers[address].kill()
                            killed.append((address, list(tasks)))
                            return
                    time.sleep(0.2)

            killer = threading.Thread(target=kill_a_busy_worker, daemon=True)
            killer.start()
            _, rows = cli.sweep_table(cli.parse_args(SMALL + ["--scheduler", self.address]), client=client)
            killer.join(timeout=1)
        finally:
            client.close()
        self.assertTrue(killed, "no worker was killed")
        self.assertIsNotNone(self.workers[killed[0][0]].poll())
        _, reference = cli.sweep_table(cli.parse_args(SMALL + ["--workers", "2"]))
        self.assertEqual(comparable(rows), comparable(reference))


class BadInputTest(unittest.TestCase):
    CASES = [
        # The watcher is a template piece: the unknown field goes into its overrides, which the game refuses.
        (["--vary", "Level1/Watcher:Looker.noSuchField=1:2:1"],
         "fails validation: pieces/watcher.json: object 'Watcher': component 'Looker': unknown field 'noSuchField'"),
        (["--vary", "watcher.waitMin=1.6:0.6:0.2"], 'empty range'),
        (["--vary", "Level1/Watcher:Looker.rayCount=1:1:1"], "level1.json: fails validation:"),
        (["--vary", "watcher.waitMin=1:1:1", "--scheduler", "tcp://127.0.0.1:PORT"],
         "cannot reach the scheduler at tcp://127.0.0.1:"),
    ]

    def test_bad_input_gives_one_line_and_status_2(self):
        for extra, message in self.CASES:
            extra = [e.replace("PORT", str(free_port())) for e in extra]
            with self.subTest(extra=extra):
                done = subprocess.run([sys.executable, ENTRY, LEVEL1, "--target", "careful=0:1", "--races", "1",
                                       "--executable", EXECUTABLE] + extra,
                                      capture_output=True, text=True, timeout=300)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, "")
                lines = done.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, done.stderr)
                self.assertIn(message, lines[0])
                self.assertTrue(lines[0].startswith("stonesprint-sweep: "))


if __name__ == "__main__":
    unittest.main()
