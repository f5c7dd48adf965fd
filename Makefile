# The README's commands. Each one installs what is missing, configures, builds and runs.
PRESET ?= dev
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# How long each fuzz target runs in `make test` and `make fuzz`.
FUZZ_SECONDS ?= 25

.PHONY: deps configure build test determinism fuzz run bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)
	@scripts/check-layers.py --quiet
	@JOBS=$(JOBS) scripts/check-determinism.sh
	@JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh

# The golden match built by clang and without optimisation (part of the tests).
determinism: deps
	@JOBS=$(JOBS) scripts/check-determinism.sh

# Each fuzz target for FUZZ_SECONDS, from seeds made of the default pack, recorded replays and
# preference files (part of the tests). `make fuzz FUZZ_SECONDS=600` for a longer search.
fuzz: deps
	@JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh

# Until the window exists the game plays its exhibition match headless: two computer boxers.
run: build
	build/$(PRESET)/apps/korvo/korvo --headless $(ARGS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target korvo_bench
	build/release/bench/korvo_bench $(BENCH_ARGS)

clean:
	rm -rf build
