# The README's commands. Each one installs what is missing, configures, builds and runs.
PRESET ?= dev
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps configure build test determinism run bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)
	@JOBS=$(JOBS) scripts/check-determinism.sh

# The golden match built by clang and without optimisation (part of the tests).
determinism: deps
	@JOBS=$(JOBS) scripts/check-determinism.sh

# Until the window exists the game plays its exhibition match headless: two computer boxers.
run: build
	build/$(PRESET)/apps/korvo/korvo --headless $(ARGS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target korvo_bench
	build/release/bench/korvo_bench $(BENCH_ARGS)

clean:
	rm -rf build
