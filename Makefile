# The two commands of the README. Each sets up what it needs first.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RELEASE_DIR := build/release
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan
PLAIN_DIR := build/plain
# Seconds each fuzz target runs: a few in `make fuzz-check` (CI's weekly run), over the seed corpus
# with a fixed seed, to prove that they build and pass; longer in `make fuzz`. `make test` replays
# each seed corpus once in the test build instead.
FUZZ_CHECK_SECONDS ?= 3
FUZZ_SECONDS ?= 300
# The random exerciser of the running app: `make test` runs its few fixed seeds briefly among the
# tests; `make fuzz` runs these seeds for this many acts each.
EXERCISE_SEEDS ?= 1-64
EXERCISE_STEPS ?= 1500
# A few of its seeds also run with WebKit showing the pages, whose pages also hang, crash and open
# long panels: in real time, so fewer and shorter.
ENGINE_EXERCISE_SEEDS ?= 1-16
ENGINE_EXERCISE_STEPS ?= 1500

# Every build configuration, each in its own folder below build/all, with ccache when there is one:
# too long for `make test`, for CI's weekly run.
BUILD_ALL_DIR := build/all
BUILD_ALL_TYPES ?= Debug RelWithDebInfo Release
BUILD_ALL_JOBS ?= $(JOBS)
CCACHE := $(shell command -v ccache 2>/dev/null)

.PHONY: deps test run bench fuzz fuzz-check build-all plain-build tsan configure-test configure-release configure-fuzz configure-tsan

deps:
	@bash scripts/install-deps.sh

# Line tables are all the sanitizers' reports need; full debug information makes each compile of the
# test build some 6% slower and its objects a sixth larger.
configure-test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DGAMEBOX_SANITIZE=ON \
		-DGAMEBOX_WERROR=ON -DCMAKE_UNITY_BUILD=ON >/dev/null

configure-release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON >/dev/null

# ThreadSanitizer cannot share a build with the other sanitizers; -O1 keeps its runs from crawling.
configure-tsan: deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DGAMEBOX_SANITIZE_THREAD=ON \
		-DGAMEBOX_WERROR=ON -DCMAKE_UNITY_BUILD=ON >/dev/null

configure-fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DGAMEBOX_FUZZ=ON -DCMAKE_UNITY_BUILD=ON >/dev/null

test: configure-test
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The video player's threads against the main thread under ThreadSanitizer: the player's tests (its
# stress test of random operations among them) and the feed's on real GStreamer, and the end-to-end
# tour that swipes from a looping video to one that is missing and on. Any report fails it. CI runs
# it after `make test`.
tsan: configure-tsan
	@bash scripts/build-quietly.sh $(TSAN_DIR) $(JOBS) test_platform_gstreamer test_video test_e2e
	cd $(TSAN_DIR) && ctest --output-on-failure -j $(JOBS) -R '^test_(platform_gstreamer|video)/'
	cd $(TSAN_DIR) && GTEST_FILTER='EndToEndTest.Videos*' ctest --output-on-failure -j $(JOBS) -R '^test_e2e/'

# Every source compiled on its own, as a plain CMake build compiles it: the unity build of the other
# targets puts a folder's sources into one file, where a source that does not include what it uses
# still compiles. Everything builds, warnings as errors, without optimisation, debug information or
# sanitizers: only whether it compiles and links counts. CI runs it after `make test`.
plain-build: deps
	@cmake -S . -B $(PLAIN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g0" -DGAMEBOX_WERROR=ON \
		-DCMAKE_UNITY_BUILD=OFF $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)) >/dev/null
	@bash scripts/build-quietly.sh $(PLAIN_DIR) $(JOBS) all benchmarks make-artwork

fuzz-check: configure-fuzz
	@bash scripts/build-quietly.sh $(FUZZ_DIR) $(JOBS) fuzzers
	bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_CHECK_SECONDS)

fuzz: configure-fuzz configure-test
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) --keep
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_app
	bash scripts/exercise.sh $(TEST_DIR) $(EXERCISE_SEEDS) $(EXERCISE_STEPS) $(JOBS)
	bash scripts/exercise.sh $(TEST_DIR) $(ENGINE_EXERCISE_SEEDS) $(ENGINE_EXERCISE_STEPS) $(JOBS) webkit

run: configure-release
	@bash scripts/build-quietly.sh $(RELEASE_DIR) $(JOBS) gamebox gamebox-demo-server
	@bash scripts/run-demo.sh $(RELEASE_DIR)

# Each configuration builds everything, the benchmarks and the tools run by hand included, with
# warnings as errors; none runs a test.
build-all: deps
	@set -e; for type in $(BUILD_ALL_TYPES); do for unity in ON OFF; do \
		dir=$(BUILD_ALL_DIR)/$$type-unity-$$unity; \
		cmake -S . -B $$dir -G Ninja -DCMAKE_BUILD_TYPE=$$type -DCMAKE_UNITY_BUILD=$$unity -DGAMEBOX_WERROR=ON \
			$(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)) >/dev/null; \
		echo "$$type, unity build $$unity:"; \
		bash scripts/build-quietly.sh $$dir $(BUILD_ALL_JOBS) all benchmarks make-artwork; \
	done; done

bench: configure-release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target benchmarks
	for b in $(RELEASE_DIR)/bench/bench_*; do $$b; done
