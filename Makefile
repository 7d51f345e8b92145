# Quick start: `make play` and `make test` do every set-up step themselves.
BUILD      ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
WEB_BUILD  ?= build-web
JOBS       ?= $(shell nproc)

.PHONY: all setup build play server test test-plain test-asan test-clang rerecord bench fuzz web web-test web-bench format format-check clean install screenshot

# Leaks of system libraries that are not ours to free (see the file).
LSAN_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/sanitizers/lsan.supp:print_suppressions=0

all: build

setup:
	@scripts/setup.sh

# The configurations live in CMakePresets.json: "dev" (light optimisation and thin debug info keep both
# builds within a few minutes on two cores; the game needs far less than one frame's time either way),
# "asan" (AddressSanitizer and UBSan), "clang-sanitize" (the same with clang, whose UBSan also checks
# float-to-int conversions, which GCC's cannot) and "no-unity" (every file on its own).
$(BUILD)/build.ninja: | setup
	@cmake --preset dev -B $(BUILD) >/dev/null

$(ASAN_BUILD)/build.ninja: | setup
	@cmake --preset asan -B $(ASAN_BUILD) >/dev/null

$(CLANG_BUILD)/build.ninja: | setup
	@cmake --preset clang-sanitize -B $(CLANG_BUILD) >/dev/null

build: setup $(BUILD)/build.ninja
	@ninja -C $(BUILD) --quiet

play: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found; running under xvfb-run"; xvfb-run -a $(BUILD)/skarvel; \
	else $(BUILD)/skarvel; fi

# The leaderboard server on 127.0.0.1:8787 with its SQLite file in data/ (SERVER_ARGS adds options).
SERVER_ARGS ?=
server: setup $(BUILD)/build.ninja
	@ninja -C $(BUILD) --quiet skarvel-server
	@$(BUILD)/skarvel-server --listen 127.0.0.1:8787 --db data/leaderboard.db $(SERVER_ARGS)

test: test-plain test-asan test-clang

test-plain: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

test-asan: setup $(ASAN_BUILD)/build.ninja
	@ninja -C $(ASAN_BUILD) --quiet
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 $(LSAN_ENV) \
	  ctest --output-on-failure -j $(JOBS) --timeout 300

test-clang: setup $(CLANG_BUILD)/build.ninja
	@ninja -C $(CLANG_BUILD) --quiet
	@cd $(CLANG_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 $(LSAN_ENV) \
	  ctest --output-on-failure -j $(JOBS) --timeout 300

# Records the replay corpus in tests/replays again, after a change meant to alter what the game does.
rerecord: build
	@scripts/rerecord.sh $(BUILD)/skarvel

# The program, its assets, a menu entry and an icon under PREFIX (default /usr/local).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

# The README's picture, drawn by the build: the autopilot a busy stretch into world 1.
screenshot: build
	@d=$$(mktemp -d) && cd docs && $(abspath $(BUILD))/skarvel --headless --autopilot --seed 4 --start-scene world_1 \
	  --data-dir "$$d" --script ../tools/scripts/readme_screenshot.txt >/dev/null; rc=$$?; rm -rf "$$d"; exit $$rc

# The table goes to standard error; the game's own console lines, on standard output, are dropped.
bench: build
	@$(BUILD)/bench/skarvel_bench --benchmark_out=/dev/stderr --benchmark_out_format=console >/dev/null
	@$(BUILD)/bench/server_load_bench
	@bench/startup_memory.sh $(BUILD)/skarvel
	@bench/idle_cpu.sh $(BUILD)/skarvel 10 | sed 's/^/in a window: /'
	@bench/idle_cpu.sh $(BUILD)/skarvel 10 --autopilot --start-scene world_1 | sed 's/^/autopilot flight in a window: /'

# Each libFuzzer target for FUZZ_SECONDS (default 60) over its corpus in fuzz/corpus.
fuzz: setup
	@$(LSAN_ENV) fuzz/run.sh

# The browser build in $(WEB_BUILD)/: emscripten and its libraries from Debian's source packages (built once
# per machine into ~/.cache/skarvel-web), the assets from the host build's generator.
web:
	@HOST_BUILD=$(BUILD) WEB_BUILD=$(WEB_BUILD) scripts/web/build.sh

# The page played in headless Chromium; screenshots land in $(WEB_BUILD)/shots.
web-test: web
	@HOST_BUILD=$(BUILD) WEB_BUILD=$(WEB_BUILD) scripts/web/test.sh

# Not in CI: frames a second in flight on a 3x phone and the longest task at an iPhone's game over.
web-bench: web
	@HOST_BUILD=$(BUILD) WEB_BUILD=$(WEB_BUILD) scripts/web/test.sh --bench

SOURCES = git ls-files '*.cpp' '*.h'

format:
	@$(SOURCES) | xargs clang-format -i

# Fails, naming each place, when a tracked source is not formatted.
format-check:
	@$(SOURCES) | xargs clang-format --dry-run -Werror

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) build-no-unity build-fuzz $(WEB_BUILD)
