# Lane Rider developer commands. Each one installs missing Debian packages first (scripts/install-deps).
#   make play       build and play
#   make test       build and run every test
#   make test-asan  build and run the tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   make test-tsan  build and run the tests of work across threads under ThreadSanitizer
#   make bench      build and run the benchmarks
#   make format     clang-format the sources, tests and benchmarks
#   make clean      remove the build folders

SHELL := /bin/bash
MAKEFLAGS += --no-print-directory
.SHELLFLAGS := -eu -o pipefail -c

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# In CI (CI=true) warnings are errors; both presets build into build/.
ifneq ($(filter true TRUE True 1 yes,$(CI)),)
PRESET ?= ci
else
PRESET ?= release
endif

# Extra arguments for `make play`, e.g. make play ARGS="--seed 7".
ARGS ?=

FORMAT_DIRS := src tests bench

.PHONY: all deps configure build play test test-asan test-tsan bench format clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)
	@test -x build/lanerider || { echo "error: build/lanerider was not produced" >&2; exit 1; }

play: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ] && [ -z "$${SDL_VIDEODRIVER:-}" ]; then \
	  echo "make play: no display found (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are all unset)." >&2; \
	  echo "  Run the game headless instead, for example:" >&2; \
	  echo "    build/lanerider --headless --frames 600 --state state.json" >&2; \
	  echo "  or start a virtual display and play under it:" >&2; \
	  echo "    xvfb-run -a make play" >&2; \
	  exit 1; \
	fi
	./build/lanerider $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Only the runtime's test program: signals, the main-thread queue, routines and the frame order.
test-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# Every program built from bench/NAME.cpp is a benchmark; run them one after another.
bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@found=0; \
	for src in bench/*.cpp; do \
	  [ -e "$$src" ] || continue; \
	  prog="build-bench/$$(basename "$$src" .cpp)"; \
	  if [ -x "$$prog" ]; then \
	    found=1; echo "==> $$prog"; "$$prog"; \
	  fi; \
	done; \
	if [ "$$found" = 0 ]; then echo "make bench: no benchmark programs (bench/*.cpp) yet"; fi

format:
	@files=$$(find $(FORMAT_DIRS) -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) 2>/dev/null); \
	if [ -n "$$files" ]; then clang-format -i $$files; fi

clean:
	rm -rf build build-debug build-asan build-tsan build-bench
