# Thin wrapper over CMake; the build folder is build/, the sanitizer build build-asan/ and the
# benchmark build build-bench/.
BUILD   := build
ASAN    := build-asan
BENCH   := build-bench
JOBS    ?= $(shell nproc)
CMAKE   := cmake
PREFIX  ?= /usr/local

.PHONY: all deps build asan run test bench clean install

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tessark

$(ASAN)/CMakeCache.txt: | deps
	$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARK_SANITIZE=ON

asan: deps $(ASAN)/CMakeCache.txt
	$(CMAKE) --build $(ASAN) -j $(JOBS)

# Any finding of AddressSanitizer, UndefinedBehaviorSanitizer or LeakSanitizer fails the run.
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0

test: build asan
	ctest --test-dir $(BUILD) --output-on-failure
	$(SANITIZER_ENV) ctest --test-dir $(ASAN) --output-on-failure

# Prints the measurements, ending with the six summary lines; BENCH_ARGS=--h16 for hexes of height 16.
bench: deps
	$(CMAKE) -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTESSARK_BENCH=ON
	$(CMAKE) --build $(BENCH) -j $(JOBS) --target tessark_bench
	cd $(BENCH) && QT_QPA_PLATFORM=offscreen ./bench/tessark_bench $(BENCH_ARGS)

# DESTDIR stages the files for packaging without touching PREFIX itself.
install: build
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN) $(BENCH)
