# Thin wrapper over CMake; the build folder is build/, the sanitizer build build-asan/, the
# ThreadSanitizer build build-tsan/ and the benchmark build build-bench/. Every target configures its folder with the options it needs,
# so a folder left with other options by hand cannot make a target pass without its work.
BUILD   := build
ASAN    := build-asan
TSAN    := build-tsan
BENCH   := build-bench
PACKAGE := build-package
JOBS    ?= $(shell nproc)
CMAKE   := cmake
PREFIX  ?= /usr/local

MAKEFLAGS += --no-print-directory

# Configure prints only its warnings and errors (they go to stderr).
CONFIGURE := $(CMAKE) --log-level=NOTICE -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The tests' builds treat the project's warnings as errors.
BUILD_OPTIONS := -DBUILD_TESTING=ON -DTESSARK_SANITIZE=OFF -DTESSARK_BENCH=OFF -DTESSARK_WERROR=ON
ASAN_OPTIONS_CMAKE := -DBUILD_TESTING=ON -DTESSARK_SANITIZE=ON -DTESSARK_BENCH=OFF -DTESSARK_WERROR=ON
TSAN_OPTIONS_CMAKE := -DBUILD_TESTING=ON -DTESSARK_SANITIZE=OFF -DTESSARK_TSAN=ON -DTESSARK_BENCH=OFF -DTESSARK_WERROR=ON

.PHONY: all deps configure build asan tsan format format-check tidy run test bench clean install package

all: build

deps:
	@scripts/install-deps

configure: deps
	@$(CONFIGURE) -S . -B $(BUILD) $(BUILD_OPTIONS) >/dev/null

build: configure
	@$(CMAKE) --build $(BUILD) -j $(JOBS)

# Only the program: the test suite is not needed to run it.
run: configure
	@$(CMAKE) --build $(BUILD) -j $(JOBS) --target tessark
	./$(BUILD)/tessark

asan: deps
	@$(CONFIGURE) -S . -B $(ASAN) $(ASAN_OPTIONS_CMAKE) >/dev/null
	@$(CMAKE) --build $(ASAN) -j $(JOBS)

# Any finding of AddressSanitizer, UndefinedBehaviorSanitizer or LeakSanitizer fails the run.
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0

# A folder without tests fails instead of passing silently. Progress is brief, failures are
# shown in full and skipped cases say why.
CTEST := scripts/ctest-brief --no-tests=error -j $(JOBS)

test: build asan
	@$(CTEST) --test-dir $(BUILD)
	@$(SANITIZER_ENV) $(CTEST) --test-dir $(ASAN)

# The code that runs on several threads, under ThreadSanitizer: any report fails the run.
TSAN_TESTS := tessark_threads_tests tessark_memory_tests tessark_graphics_tests tessark_model_tests
space := $(subst ,, )
tsan: deps
	@$(CONFIGURE) -S . -B $(TSAN) $(TSAN_OPTIONS_CMAKE) >/dev/null
	@$(CMAKE) --build $(TSAN) -j $(JOBS) --target $(TSAN_TESTS)
	@TSAN_OPTIONS=halt_on_error=1:exitcode=66 $(CTEST) --test-dir $(TSAN) \
		-L '^($(subst $(space),|,$(TSAN_TESTS)))$$'

# Fails when clang-format would change a file; `make format` is then the fix.
FORMATTED = $(shell git ls-files '*.h' '*.cpp')
format-check:
	@clang-format --dry-run --Werror $(FORMATTED)

format:
	@clang-format -i $(FORMATTED)

# The checks of .clang-tidy over the program's sources, in the compile commands of build/.
tidy: configure
	@git ls-files '*.cpp' | grep -v '_test\.cpp$$' | grep -v '^bench/' | \
		xargs run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) 2>/dev/null

# Prints the measurements, ending with the summary lines; BENCH_ARGS=--h16 for hexes of height 16.
bench: deps
	@$(CMAKE) --log-level=NOTICE -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
		-DTESSARK_SANITIZE=OFF -DTESSARK_BENCH=ON >/dev/null
	@$(CMAKE) --build $(BENCH) -j $(JOBS) --target tessark_bench
	cd $(BENCH) && QT_QPA_PLATFORM=offscreen ./bench/tessark_bench $(BENCH_ARGS)

# DESTDIR stages the files for packaging without touching PREFIX itself. The program is
# installed stripped.
install: configure
	@$(CMAKE) --build $(BUILD) -j $(JOBS) --target tessark
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(BUILD) --prefix $(PREFIX) --strip

# The Debian source and binary packages, built by dpkg-buildpackage from debian/ in a copy of
# this checkout under $(PACKAGE)/, where they are left; the tests run during the build.
package: deps
	@DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" packaging/build-package . $(PACKAGE)

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(BENCH) $(PACKAGE)
