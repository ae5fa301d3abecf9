# Lane Rider developer commands. Each one installs missing Debian packages first (scripts/install-deps).
#   make play       build and play (with no display, the bot plays the twelve levels headless instead)
#   make autoplay   build and let the bot play one cycle of the twelve levels headless, with its times
#   make test       build and run every test
#   make test-asan  build and run the tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   make test-tsan  build and run the tests of work across threads under ThreadSanitizer
#   make bench      build and run the benchmarks: the median of five runs of each, with its goal beside it
#   make measure-headless  time five whole headless runs of Level 12 (CARS=N: N cars on every chunk)
#   make fuzz       build the fuzz targets and run each one for FUZZ_SECONDS seconds
#   make soak       random play on every level under the sanitizers (SOAK_HOURS=N plays N game hours)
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

# Extra arguments for `make play` and `make autoplay`, e.g. make play ARGS="--seed 7".
ARGS ?=

# The bot's headless cycle: a fresh store each time, so that it starts from Level 1; the log goes beside it.
AUTOPLAY_DIR := build/autoplay
AUTOPLAY_RUN = rm -rf $(AUTOPLAY_DIR) && ./build/lanerider --headless --autoplay --quiet --data-dir $(AUTOPLAY_DIR) \
  --log $(AUTOPLAY_DIR).log $(ARGS)

# How long `make fuzz` runs each fuzz target, in seconds.
FUZZ_SECONDS ?= 20

# How long `make soak` plays: SOAK_MINUTES game minutes on each of the twelve levels (CI's bound), or, when
# SOAK_HOURS is given, that many game hours shared among them.
SOAK_MINUTES ?= 5
SOAK_HOURS ?=
# Who plays the soak: "random" (a restless player) or "autoplay" (the bot, which reaches the wins and revives).
SOAK_INPUT ?= random

FORMAT_DIRS := src tests bench

.PHONY: all deps configure build play autoplay test test-asan test-tsan bench measure-headless fuzz soak format clean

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
	  echo "make play: no display found, so the bot plays the twelve levels headless instead; to play in a window, run make play on a display or under a virtual one: xvfb-run -a make play"; \
	  $(AUTOPLAY_RUN); \
	else \
	  ./build/lanerider $(ARGS); \
	fi

# One cycle of the twelve levels played by the bot, headless: a line per level won, then the summary with the time
# played and the time it took (a headless run goes a hundred times faster than play or more).
autoplay: build
	@$(AUTOPLAY_RUN)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The tests of work across threads: the runtime's (signals, the main-thread queue, routines and the frame order)
# and the ad service's and the ad manager's.
test-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# Every program built from bench/NAME.cpp is a benchmark; run them one after another. A benchmark states its goal
# in its label, e.g. state.SetLabel("goal <= 3 ms"), or for a figure it reports as a counter,
# state.SetLabel("goal: ratio <= 1.3"); the label is printed at the end of the figure's line. BENCH_ARGS are passed
# to every program.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@found=0; \
	for src in bench/*.cpp; do \
	  [ -e "$$src" ] || continue; \
	  prog="build-bench/$$(basename "$$src" .cpp)"; \
	  if [ -x "$$prog" ]; then \
	    found=1; echo "==> $$prog"; "$$prog" $(BENCH_ARGS) | grep -v -e '_mean ' -e '_stddev ' -e '_cv '; \
	  fi; \
	done; \
	if [ "$$found" = 0 ]; then echo "make bench: no benchmark programs (bench/*.cpp) yet"; fi

# Whole-process timing of the headless Level 12 run, for measuring only (scripts/measure-headless says how).
# BINARY=build-bench/lanerider times the Release program that make bench builds.
CARS ?=
RUNS ?= 5
BINARY ?=

measure-headless: build
	bash scripts/measure-headless --runs $(RUNS) $(if $(CARS),--cars $(CARS)) $(if $(BINARY),--binary $(BINARY))

# Every fuzz/NAME.cpp is a libFuzzer program, seeded from fuzz/corpus/NAME/; what it finds new is kept in
# build-fuzz/corpus/NAME/, so the seeds in the repository stay as they are. A crash leaves its input in build-fuzz/.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target $(patsubst fuzz/%.cpp,%,$(wildcard fuzz/*.cpp))
	@failed=0; \
	for src in fuzz/*.cpp; do \
	  name=$$(basename "$$src" .cpp); \
	  mkdir -p "build-fuzz/corpus/$$name"; \
	  echo "==> $$name for $(FUZZ_SECONDS) s"; \
	  if (cd build-fuzz && "./$$name" -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	        "corpus/$$name" "../fuzz/corpus/$$name") > "build-fuzz/$$name.log" 2>&1; then \
	    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "build-fuzz/$$name.log" | sed 's/^/    /'; \
	  else \
	    failed=1; tail -n 40 "build-fuzz/$$name.log"; echo "make fuzz: $$name failed (build-fuzz/$$name.log)" >&2; \
	  fi; \
	done; \
	exit $$failed

soak: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target lanerider-soak
	@minutes="$(SOAK_MINUTES)"; \
	if [ -n "$(SOAK_HOURS)" ]; then minutes=$$(awk -v h="$(SOAK_HOURS)" 'BEGIN { print h * 60 / 12 }'); fi; \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  build-asan/lanerider-soak --minutes-per-level "$$minutes" --input "$(SOAK_INPUT)"

format:
	@files=$$(find $(FORMAT_DIRS) -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) 2>/dev/null); \
	if [ -n "$$files" ]; then clang-format -i $$files; fi

clean:
	rm -rf build build-debug build-asan build-tsan build-bench build-fuzz
