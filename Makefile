# The two everyday commands: `make play` and `make test`. PRESET picks the build (dev, release, asan).
PRESET ?= dev
BUILD_DIR := build/$(PRESET)
ARGS ?=

.PHONY: setup configure build test play bench fuzz format clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

test: build
	@ctest --preset $(PRESET)

play: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target stonesprint
	@build/release/app/stonesprint $(ARGS)

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@for b in $$(find build/release/bench -name '*_bench' -type f -perm -u+x | sort); do \
		echo "== $$b"; $$b --benchmark_counters_tabular=true || exit 1; done

# Every fuzz target for FUZZ_SECONDS seconds (60 by default); fails on any finding.
fuzz: setup
	@bash fuzz/run.sh

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
