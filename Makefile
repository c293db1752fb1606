# Zorblix: the two everyday commands. Everything else goes through CMake presets.
PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: all setup build run test bench asan clean

all: build

setup:
	@scripts/setup-deps

build: setup
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	build/$(PRESET)/headless/zorblix_headless --frames 120

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@scripts/run-benchmarks build/$(PRESET)/bench

asan:
	$(MAKE) test PRESET=asan

clean:
	rm -rf build
