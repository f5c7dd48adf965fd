# The README's commands. Each one installs what is missing, configures, builds and runs.
PRESET ?= dev
# Parallel jobs: the cores, or fewer when the memory available would not hold that many compile
# jobs at the peak one reaches (JOB_PEAK_MB: the largest translation unit's, measured with
# /usr/bin/time -f %M; 1.0 GB in the dev build, 1.25 GB with the sanitizers).
JOB_PEAK_MB ?= 1250
ifndef JOBS
JOBS := $(shell scripts/build-jobs.sh $(JOB_PEAK_MB))
endif
# The tests need no benchmarks; `make bench` builds those in the release configuration.
BENCH ?= ON
test: BENCH = OFF
# How long each fuzz target runs in `make test` and `make fuzz`.
FUZZ_SECONDS ?= 25

.PHONY: deps configure build test check format sanitizers determinism fuzz run bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET) -DKORVO_BUILD_BENCH=$(BENCH)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Quick failures first: the suite, the layers, the floats and the layout, then the slower builds.
define quick-checks
ctest --preset $(PRESET) -j $(JOBS)
@scripts/check-layers.py --quiet
@scripts/check-floats.py --quiet
@scripts/check-format.sh
endef
define slow-checks
@JOBS=$(JOBS) scripts/check-determinism.sh
@JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh
endef

test: build
	$(quick-checks)
	$(slow-checks)

# make test with the sanitizer suites before determinism and fuzzing. They double its time (more
# than 45 minutes on 2 cores), so CI runs them only on a machine of more than 4 cores.
check: BENCH = OFF
check: build
	$(quick-checks)
	@$(MAKE) --no-print-directory sanitizers JOBS=$(JOBS)
	$(slow-checks)

# Every source laid out as .clang-format says (part of the tests); `make format` rewrites them.
format:
	@scripts/check-format.sh --fix

# The asan preset's whole suite, then the tsan preset's threaded tests (label "threads"); each
# builds only the programs its tests run (part of the tests).
sanitizers: deps
	cmake --preset asan -DKORVO_BUILD_BENCH=OFF >/dev/null
	cmake --build --preset asan -j $(JOBS) --target korvo_test_programs
	ctest --preset asan -j $(JOBS)
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# The golden match built by clang and without optimisation (part of the tests).
determinism: deps
	@JOBS=$(JOBS) scripts/check-determinism.sh

# Each fuzz target for FUZZ_SECONDS, from seeds made of the default pack, recorded replays and
# preference files (part of the tests). `make fuzz FUZZ_SECONDS=600` for a longer search.
fuzz: deps
	@JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh

# The game's window; with no display the program says so and plays the exhibition headless.
run: build
	build/$(PRESET)/apps/korvo/korvo $(ARGS)

bench: deps
	cmake --preset release -DKORVO_BUILD_BENCH=ON
	cmake --build --preset release -j $(JOBS) --target korvo_bench
	build/release/bench/korvo_bench $(BENCH_ARGS)

clean:
	rm -rf build
