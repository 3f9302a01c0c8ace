"""Override writing, range parsing and the halving schedule: no cluster, no executable."""

import unittest

from stonesprint_sweep import overrides, search
from stonesprint_sweep.errors import SweepError


def written_level():
    return {"objects": [{"name": "Level9", "children": [
        {"name": "Watcher", "components": [{"type": "Looker", "checkSequenceFrequency": {"min": 1.2, "max": 2.4},
                                             "turnDuration": 0.3}]},
        {"name": "Racers", "children": [
            {"name": "Racer1", "components": [{"type": "AI", "regularMovementSpeed": 0.079}]},
            {"name": "Racer2", "components": [{"type": "AI", "regularMovementSpeed": 0.081}]}]}]}]}


def piece_level():
    """The same level built from template pieces: racers as instances, the watcher inside a piece."""
    return {"objects": [{"name": "Level9", "children": [
        {"template": "pieces/watcher_stand.json", "name": "Stand"},
        {"template": "pieces/watcher.json", "name": "Watcher",
         "overrides": {":Looker": {"checkSequenceFrequency": {"max": 2.4}}}},
        {"name": "Racers", "children": [
            {"template": "pieces/racer.json", "name": "Racer1", "overrides": {":AI": {"regularMovementSpeed": 0.079}}},
            {"template": "pieces/racer.json", "name": "Racer2"}]}]}]}


class OverrideTest(unittest.TestCase):
    def test_written_fields_change_and_the_original_stays(self):
        level = written_level()
        changed = overrides.apply(level, {
            overrides.full_path("watcher.waitMin", "Level9"): 0.6,
            overrides.full_path("ai.regularMovementSpeed", "Level9"): 0.07})
        watcher = changed["objects"][0]["children"][0]["components"][0]
        self.assertEqual(watcher["checkSequenceFrequency"], {"min": 0.6, "max": 2.4})
        speeds = [r["components"][0]["regularMovementSpeed"] for r in changed["objects"][0]["children"][1]["children"]]
        self.assertEqual(speeds, [0.07, 0.07])
        self.assertEqual(level, written_level())

    def test_template_instances_get_override_entries(self):
        changed = overrides.apply(piece_level(), {
            "Level9/Watcher:Looker.checkSequenceFrequency.min": 0.6,
            "Level9/Racers/*:AI.regularMovementSpeed": 0.07,
            "Level9/Stand/Base:BoxCollider.size": [1, 2, 3]})
        children = changed["objects"][0]["children"]
        self.assertEqual(children[0]["overrides"], {"Base:BoxCollider": {"size": [1, 2, 3]}})
        self.assertEqual(children[1]["overrides"], {":Looker": {"checkSequenceFrequency": {"max": 2.4, "min": 0.6}}})
        racers = children[2]["children"]
        self.assertEqual([r["overrides"] for r in racers], [{":AI": {"regularMovementSpeed": 0.07}}] * 2)
        self.assertEqual(overrides.current_value(changed, "Level9/Racers/Racer1:AI.regularMovementSpeed"), 0.07)

    def test_paths_that_name_nothing_are_refused(self):
        cases = [("Level9/Watcher:Looker.noSuchField", "names no field"),
                 ("Level9/Watcher:AI.regularMovementSpeed", "names no field"),
                 ("Level9/Nobody:AI.regularMovementSpeed", "names no object"),
                 ("Level8/Watcher:Looker.turnDuration", "names no object"),
                 ("watcher.nap", "is not OBJECT/PATH:Component.field")]
        for path, message in cases:
            with self.subTest(path=path), self.assertRaisesRegex(SweepError, message):
                overrides.apply(written_level(), {path: 1.0})


class RangeTest(unittest.TestCase):
    def test_ranges(self):
        self.assertEqual(search.parse_vary("watcher.waitMin=0.6:1.6:0.2"),
                         ("watcher.waitMin", [0.6, 0.8, 1.0, 1.2, 1.4, 1.6]))
        self.assertEqual(search.parse_vary("a=1:1:5"), ("a", [1.0]))
        for text, message in [("a=2:1:0.1", "empty range"), ("a=1:2:0", "empty range"), ("a=1:2", "NAME=FROM"),
                              ("a=0:1e39:1", "does not fit a float"), ("a=0:1:0.000001", "more than")]:
            with self.subTest(text=text), self.assertRaisesRegex(SweepError, message):
                search.parse_vary(text)
        with self.assertRaisesRegex(SweepError, "empty band"):
            search.parse_target("careful=0.7:0.4")

    def test_halving_keeps_the_best_and_ends_with_every_race(self):
        self.assertEqual(search.halving_rungs(36, 5), [(36, 1), (18, 2), (9, 4), (5, 5)])
        self.assertEqual(search.halving_rungs(3, 5), [(3, 5)])
        results = {0: {"careful": {"races": 10, "wins": 9}}, 1: {"careful": {"races": 10, "wins": 4}},
                   2: {"careful": {"races": 10, "wins": 5}}, 3: {"careful": {"races": 10, "wins": 6}}}
        self.assertEqual(search.rank([0, 1, 2, 3], results, {"careful": (0.4, 0.7)}), [2, 3, 1, 0])


if __name__ == "__main__":
    unittest.main()
