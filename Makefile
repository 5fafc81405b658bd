# The two commands a newcomer needs:  make run  and  make test.
# Both install what is missing (Debian 12, through apt-get), then build.

BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test unit e2e screenshots asan fuzz bench install uninstall deb clean format

all: build

deps:
	@bash tools/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/tickwell

# Every test: unit, integration and end-to-end (the e2e tests start their own Xvfb).
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e

e2e: build
	cd $(BUILD) && ctest --output-on-failure -L e2e

# The README's pictures, made by the end-to-end tests under openbox (the
# runs under the other window managers, labelled wm, write none).
screenshots: build
	cd $(BUILD) && TICKWELL_SCREENSHOT_DIR=$(CURDIR)/docs/screenshots ctest --output-on-failure -L e2e -LE wm -R 'faces|config_dialog'

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer
# (the end-to-end runs under the other window managers once, in make test).
asan: deps
	cmake -S . -B build-asan -G Ninja -DTICKWELL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600 -LE wm

# libFuzzer targets, each for a bounded time.
FUZZ_SECONDS ?= 30
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTICKWELL_FUZZ=ON -DTICKWELL_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

bench: deps
	cmake -S . -B build-bench -G Ninja -DTICKWELL_BENCH=ON -DTICKWELL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	bash bench/run.sh build-bench
	bash bench/iconmemory.sh build-bench/tickwell

# DESTDIR=/some/stage stages the install there. Every install is recorded in
# $(BUILD)/install-record.txt (or $$TICKWELL_INSTALL_RECORD): each file where
# it was written, with its checksum, and the directories it made.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what the recorded installs wrote, where they wrote it; keeps (and
# fails naming) a file that a package owns or that changed since.
uninstall:
	cmake -DRECORD=$(or $(TICKWELL_INSTALL_RECORD),$(BUILD)/install-record.txt) -P cmake/uninstall.cmake

deb: build
	cd $(BUILD) && cpack -G DEB

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-bench
