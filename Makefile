# The two everyday commands: `make play` and `make test`. PRESET picks the build (dev, release, asan).
PRESET ?= dev
BUILD_DIR := build/$(PRESET)
ARGS ?=

.PHONY: setup configure build test play bench fuzz format clean web serve-web web-figures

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

# The game for a phone's browser in build/web/ (emscripten; the third-party libraries are built once into
# ~/.cache/stonesprint/web-deps/).
web: setup
	@bash scripts/build_web.sh

# build/web/ on http://127.0.0.1:$(WEB_PORT)/ (WEB_HOST=0.0.0.0 lets a phone on the same network in).
WEB_PORT ?= 8080
WEB_HOST ?= 127.0.0.1
serve-web:
	@test -f build/web/index.html || { echo "serve-web: run make web first" >&2; exit 1; }
	@echo "Stone Sprint on http://$(WEB_HOST):$(WEB_PORT)/ (Ctrl-C stops it)"
	@python3 -m http.server $(WEB_PORT) --bind $(WEB_HOST) --directory build/web

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
