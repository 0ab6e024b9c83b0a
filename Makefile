# make run   - install what is missing, build, start the program
# make test  - install what is missing, build, run every test
# make test-asan - build with AddressSanitizer + UBSan in build-asan and run every test there
# make bench - build and run the benchmarks
# make fuzz  - build and run each fuzz target for FUZZ_SECONDS (default 60)
# make install [PREFIX=/usr/local] - build, then install the program, its menu entry, icon and file type
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# Builds of other checkouts of the tree share the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: all deps configure build run test test-asan install bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/kestrel-rundown

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Halt at the first fault with its stack; leaks of our own code fail the run, the suppression file
# holds only leaks inside third-party libraries.
SANITIZER_OPTIONS := halt_on_error=1:abort_on_error=0:print_stacktrace=1
test-asan: deps
	@cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTREL_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && QT_QPA_PLATFORM=offscreen \
	    ASAN_OPTIONS=$(SANITIZER_OPTIONS):detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1 \
	    UBSAN_OPTIONS=$(SANITIZER_OPTIONS) \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	    ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

bench: deps
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTREL_BENCH=ON >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS) --target kestrel_bench
	./$(BUILD)-bench/bench/kestrel_bench

fuzz:
	@bash scripts/install-deps.sh --fuzz
	@bash fuzz/run.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-asan
