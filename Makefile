# The two commands of the README. Each sets up what it needs first.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RELEASE_DIR := build/release
FUZZ_DIR := build/fuzz
# Seconds each fuzz target runs: a few in `make test`, over the seed corpus with a fixed seed, to
# prove that they build and pass; longer in `make fuzz`.
FUZZ_CHECK_SECONDS ?= 3
FUZZ_SECONDS ?= 300
# The random exerciser of the running app: `make test` runs its few fixed seeds briefly among the
# tests; `make fuzz` runs these seeds for this many acts each.
EXERCISE_SEEDS ?= 1-64
EXERCISE_STEPS ?= 1500

.PHONY: deps test run bench fuzz fuzz-check configure-test configure-release configure-fuzz

deps:
	@bash scripts/install-deps.sh

# Line tables are all the sanitizers' reports need; full debug information makes each compile of the
# test build some 6% slower and its objects a sixth larger.
configure-test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DGAMEBOX_SANITIZE=ON \
		-DCMAKE_UNITY_BUILD=ON >/dev/null

configure-release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON >/dev/null

configure-fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DGAMEBOX_FUZZ=ON -DCMAKE_UNITY_BUILD=ON >/dev/null

test: configure-test
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-check

fuzz-check: configure-fuzz
	@bash scripts/build-quietly.sh $(FUZZ_DIR) $(JOBS) fuzzers
	bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_CHECK_SECONDS)

fuzz: configure-fuzz configure-test
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) --keep
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_app
	bash scripts/exercise.sh $(TEST_DIR) $(EXERCISE_SEEDS) $(EXERCISE_STEPS) $(JOBS)

run: configure-release
	@bash scripts/build-quietly.sh $(RELEASE_DIR) $(JOBS) gamebox gamebox-demo-server
	@bash scripts/run-demo.sh $(RELEASE_DIR)

bench: configure-release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target benchmarks
	for b in $(RELEASE_DIR)/bench/bench_*; do $$b; done
