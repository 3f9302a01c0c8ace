"""ctest entry: the sweep tool's tests with Debian's Python; skipped (77) only when Dask is missing."""
import os
import sys
import unittest

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools", "sweep"))

try:
    import distributed  # noqa: F401
except ImportError:
    print("skipped: Python's distributed (Debian python3-distributed) is not installed")
    sys.exit(77)

if __name__ == "__main__":
    os.environ["STONESPRINT_EXE"] = sys.argv[1]
    suite = unittest.defaultTestLoader.discover(HERE, pattern="test_*.py")
    sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
