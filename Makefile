# Front door of the build. Every target installs missing packages first.
JOBS      ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
BUILD     ?= build/release
DEBUG     ?= build/debug
SANITIZE  ?= build/sanitize
CTEST_ARGS ?= --output-on-failure -j $(JOBS)
SEEDS     ?= 50
FUZZ      ?= build/fuzz
FUZZ_SECONDS ?= 60
# ON builds each library and suite as batch files (CMAKE_UNITY_BUILD): a fresh build in about
# half the time, but a change to one source rebuilds its whole batch. CI sets it.
UNITY     ?= OFF

.PHONY: all deps configure build play sim test test-debug test-sanitize sweep fuzz balance bench format clean

all: build

deps:
	@bash scripts/deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=$(UNITY)

$(DEBUG)/CMakeCache.txt: | deps
	cmake -S . -B $(DEBUG) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_UNITY_BUILD=$(UNITY)

$(SANITIZE)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE) $(GENERATOR) -DCMAKE_BUILD_TYPE=Sanitize -DTILEKEEP_BENCH=OFF \
	  -DCMAKE_UNITY_BUILD=$(UNITY)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/app/desktop/tilekeep

sim: build
	$(BUILD)/app/sim/tilekeep-sim --level 1 --board 30

test: build
	ctest --test-dir $(BUILD) $(CTEST_ARGS)

test-debug: deps $(DEBUG)/CMakeCache.txt
	cmake --build $(DEBUG) -j $(JOBS)
	ctest --test-dir $(DEBUG) $(CTEST_ARGS)

test-sanitize: deps $(SANITIZE)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE) $(CTEST_ARGS)

# Every level x seeds 1..SEEDS x both autopilots on the sanitizer build, invariants checked;
# fails on a break, a crash or a sanitizer report.
sweep: deps $(SANITIZE)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS) --target tilekeep-sim
	bash scripts/sweep.sh $(SANITIZE) $(SEEDS)

# The libFuzzer targets, FUZZ_SECONDS each from the shipped files; fails on a crash, a sanitizer
# report or an input that takes over 10 s.
$(FUZZ)/CMakeCache.txt: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(GENERATOR) -DCMAKE_BUILD_TYPE=Fuzz \
	  -DTILEKEEP_FUZZ=ON -DTILEKEEP_TESTS=OFF -DTILEKEEP_BENCH=OFF -DTILEKEEP_WERROR=OFF \
	  -DCMAKE_UNITY_BUILD=$(UNITY)

fuzz: deps $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	bash scripts/fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

# Every level x seeds 1..BALANCE_SEEDS x each autopilot on the Release build, BALANCE_JOBS
# matches at a time; the report (table and chart) goes to BALANCE_OUT.
BALANCE_SEEDS ?= 100
BALANCE_JOBS  ?= $(JOBS)
BALANCE_OUT   ?= build/balance
balance: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tilekeep-sim tilekeep-balance
	PARALLEL=$(BALANCE_JOBS) bash scripts/balance.sh $(BUILD) $(BALANCE_SEEDS) $(BALANCE_OUT) $(BALANCE_ARGS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

format:
	find engine game general quorvel sdk render app tests bench tools fuzz -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

clean:
	rm -rf build
