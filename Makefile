# Thin wrapper over CMake; the build folder is build/.
BUILD   := build
JOBS    ?= $(shell nproc)
CMAKE   := cmake
PREFIX  ?= /usr/local

.PHONY: all deps build run test clean install

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tessark

test: build
	ctest --test-dir $(BUILD) --output-on-failure

# DESTDIR stages the files for packaging without touching PREFIX itself.
install: build
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
