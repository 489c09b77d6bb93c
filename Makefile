# Staverly: `make run` builds and starts the program, `make test` builds the
# test build and runs every test (`make test FILTER='Suite.*'` runs only the
# tests the GoogleTest filter names). Both first run the set-up, which installs
# what is missing on a Debian 12 machine and fetches the music font.

RELEASE_DIR := build/release
TEST_DIR    := build/test
FUZZ_DIR    := build/fuzz
JOBS        ?= $(shell nproc)

# The test build is compiled by clang when it is installed (the set-up
# installs it): with both sanitizers it compiles our sources in a good part
# less time than GCC (docs/ARCHITECTURE.md, "Build cost"), and GCC builds it
# otherwise. `make test TEST_CC=gcc TEST_CXX=g++` builds it with GCC; a build
# folder made with the other compiler is configured afresh. Looked up when
# the recipe runs, after the set-up.
TEST_CC     ?= $(if $(shell command -v clang++),clang,gcc)
TEST_CXX    ?= $(if $(shell command -v clang++),clang++,g++)

# Tests draw with the framework's windowing code; without a display they run
# inside a virtual X server.
ifeq ($(strip $(DISPLAY)),)
XVFB := xvfb-run -a -s "-screen 0 1280x1024x24"
else
XVFB :=
endif

.PHONY: all setup build run build-test test build-fuzz clean

all: build

setup:
	@bash scripts/setup.sh

build: setup
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSTAVERLY_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/Staverly_artefacts/Release/Staverly

build-test: setup
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DSTAVERLY_SANITIZE=ON \
		-DCMAKE_C_COMPILER="$$(command -v $(TEST_CC))" -DCMAKE_CXX_COMPILER="$$(command -v $(TEST_CXX))"
	cmake --build $(TEST_DIR) -j $(JOBS)

# CTest runs one process per test folder (and per scenario suite), as many at
# once as there are jobs.
test: build-test
ifeq ($(strip $(FILTER)),)
	cd $(TEST_DIR) && $(XVFB) ctest --output-on-failure -j $(JOBS)
else
	cd $(TEST_DIR) && $(XVFB) ./staverly_tests --gtest_filter='$(FILTER)'
endif

# The fuzzing harnesses (fuzz/README.md): clang with libFuzzer, run by hand.
build-fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTAVERLY_FUZZ=ON -DSTAVERLY_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_native_open fuzz_inflated_text fuzz_record_readers fuzz_make_seeds \
		fuzz_musicxml_import fuzz_mxl_import fuzz_midi_import fuzz_old_score_open fuzz_device_definitions fuzz_soundfont \
		fuzz_score_style fuzz_chord_library fuzz_track_preset

clean:
	rm -rf build
