# The two commands of the README. Each sets up what it needs first.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RELEASE_DIR := build/release

.PHONY: deps test run bench configure-test configure-release

deps:
	@bash scripts/install-deps.sh

configure-test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAMEBOX_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON >/dev/null

configure-release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON >/dev/null

test: configure-test
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

run: configure-release
	@bash scripts/build-quietly.sh $(RELEASE_DIR) $(JOBS) gamebox gamebox-demo-server
	@bash scripts/run-demo.sh $(RELEASE_DIR)

bench: configure-release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target benchmarks
	for b in $(RELEASE_DIR)/bench/bench_*; do $$b; done
