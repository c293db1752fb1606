# Zorblix: the two everyday commands. Everything else goes through CMake presets.
PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: all setup build run test bench fuzz asan android clean

all: build

setup:
	@scripts/setup-deps

build: setup
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

# The game: in a window where there is a display, otherwise a headless autoplay that saves a
# screenshot of every screen it passes in build/autoplay.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  build/$(PRESET)/desktop/zorblix; \
	else \
	  build/$(PRESET)/headless/zorblix_headless --autoplay --out build/autoplay; \
	fi

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@scripts/run-benchmarks build/$(PRESET)/bench

# Every libFuzzer target for FUZZ_SECONDS (default 60) each, with clang in build/fuzz.
fuzz: setup
	@scripts/run-fuzzers

asan:
	$(MAKE) test PRESET=asan

# The Android APK (needs the Android SDK, NDK and Gradle: android/README.md).
android: setup
	gradle -p android assembleDebug

clean:
	rm -rf build
