"""Which level field a sweep changes, and writing a value into a copy of the level.

A field is named by object path and component field, as the level validator prints it:
    Level4/Watcher:Looker.checkSequenceFrequency.min
    Level4/Racers/Racer1:AI.regularMovementSpeed
    Level4/Racers/*:AI.regularMovementSpeed       (every child of Racers)
Short forms name the usual levers (see SHORT_FORMS). An object may be written out in the level file, or be a
template instance ({"template": ..., "overrides": {...}}), or sit inside one: then the value goes into the
instance's "overrides" entry for that object and component, which the loader merges into the piece.
"""

import copy
import re

from .errors import SweepError

# Short form -> path below the level's root (the root's name is put in front).
SHORT_FORMS = {
    "watcher.waitMin": "Watcher:Looker.checkSequenceFrequency.min",
    "watcher.waitMax": "Watcher:Looker.checkSequenceFrequency.max",
    "watcher.turnDuration": "Watcher:Looker.turnDuration",
    "ai.regularMovementSpeed": "Racers/*:AI.regularMovementSpeed",
    "ai.freezeAvoidanceResult": "Racers/*:AI.freezeAvoidanceResult",
    "ai.freezeAvoidanceMoveRestartDelay": "Racers/*:AI.freezeAvoidanceMoveRestartDelay",
}

_PATH = re.compile(r"^(?P<object>[^:]+):(?P<type>[A-Za-z_][A-Za-z0-9_]*)(\[(?P<index>\d+)\])?\.(?P<field>.+)$")


def level_root(level):
    objects = level.get("objects") if isinstance(level, dict) else None
    if not isinstance(objects, list) or len(objects) != 1 or not isinstance(objects[0], dict):
        raise SweepError("holds no single top-level level object")
    return objects[0]


def full_path(name, root_name):
    """The validator path a --vary name stands for."""
    if name in SHORT_FORMS:
        return f"{root_name}/{SHORT_FORMS[name]}"
    return name


class FieldRef:
    def __init__(self, path):
        match = _PATH.match(path)
        if not match:
            raise SweepError(f'"{path}" is not OBJECT/PATH:Component.field nor one of {", ".join(SHORT_FORMS)}')
        self.path = path
        self.objects = match["object"].split("/")
        self.type = match["type"]
        self.index = int(match["index"] or 0)
        self.field = match["field"].split(".")


def _component(components, type_name, index):
    found = [c for c in components or [] if isinstance(c, dict) and c.get("type") == type_name]
    return found[index] if index < len(found) else None


def _targets(root, names):
    """(object, steps below the innermost template instance, that instance) for each object the path names."""
    if root.get("name") != names[0]:
        return []
    level = [(root, [], root if "template" in root else None)]
    for name in names[1:]:
        following = []
        for node, below, instance in level:
            if instance is not None and not node.get("children"):
                # Inside a template instance: the piece's own objects are not in this file.
                if name == "*":
                    raise SweepError(f'"*" cannot reach into the template piece at {node.get("name")}')
                following.append((node, below + [name], instance))
                continue
            for child in node.get("children") or []:
                if isinstance(child, dict) and (name == "*" or child.get("name") == name):
                    if "template" in child:
                        following.append((child, [], child))
                    else:
                        following.append((child, below + [child.get("name", "")], instance))
        level = following
    return level


def _set_field(record, steps, value, create):
    for step in steps[:-1]:
        if not isinstance(record.get(step), dict):
            if not create:
                return False
            record[step] = {}
        record = record[step]
    if not create and steps[-1] not in record:
        return False
    record[steps[-1]] = value
    return True


def _instance_write(instance, below, ref, value):
    """Write into an instance's overrides; a field the instance already overrides counts as present."""
    key = "/".join(below) + f":{ref.type}" + (f"[{ref.index}]" if ref.index else "")
    overrides = instance.setdefault("overrides", {})
    if not isinstance(overrides, dict):
        raise SweepError(f'{ref.path}: the instance\'s "overrides" is not a record')
    entry = overrides.setdefault(key, {})
    _set_field(entry, ref.field, value, create=True)


def apply(level, values):
    """A copy of the level with each path set to its value; SweepError for a path that names no field."""
    changed = copy.deepcopy(level)
    root = level_root(changed)
    for path, value in values.items():
        ref = FieldRef(path)
        targets = _targets(root, ref.objects)
        if not targets:
            raise SweepError(f"{path}: names no object of the level")
        written = 0
        for node, below, instance in targets:
            if instance is not None and (below or "components" not in node):
                _instance_write(instance, below, ref, value)
                written += 1
                continue
            component = _component(node.get("components"), ref.type, ref.index)
            if component is not None and _set_field(component, ref.field, value, create=False):
                written += 1
        if written == 0:
            raise SweepError(f"{path}: names no field of the level")
    return changed


def current_value(level, path):
    """The value the level file itself gives the path's first object (None when a template supplies it)."""
    ref = FieldRef(path)
    for node, below, instance in _targets(level_root(level), ref.objects):
        if instance is None or not below and "components" in node:
            record = _component(node.get("components"), ref.type, ref.index)
        else:
            key = "/".join(below) + f":{ref.type}" + (f"[{ref.index}]" if ref.index else "")
            record = (instance.get("overrides") or {}).get(key)
        for step in ref.field:
            record = record.get(step) if isinstance(record, dict) else None
        return record
    return None
