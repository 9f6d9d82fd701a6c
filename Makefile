# The two commands of the README. Both install what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test test-windows test-package package deps build build-asan build-fuzz fuzz-smoke bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	@cmake --build $(BUILD)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DPLOTWRIGHT_SANITIZE=ON -DPLOTWRIGHT_UI=OFF
	@cmake --build $(ASAN_BUILD)

build-fuzz: deps
	@CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DPLOTWRIGHT_FUZZ=ON -DPLOTWRIGHT_UI=OFF \
		-DPLOTWRIGHT_TESTS=OFF
	@cmake --build $(FUZZ_BUILD)

fuzz-smoke: build-fuzz
	@bash scripts/fuzz-smoke.sh $(FUZZ_BUILD) 5

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLOTWRIGHT_BENCH=ON -DPLOTWRIGHT_TESTS=OFF \
		-DPLOTWRIGHT_UI=OFF
	@cmake --build build-bench

run: build
	./$(BUILD)/bin/plotwright

test: build build-asan
	cmake --build $(BUILD) --target all_qmllint
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j4
	ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j4
	$(MAKE) --no-print-directory fuzz-smoke
	@$(MAKE) --no-print-directory test-windows
	@$(MAKE) --no-print-directory test-package

# The Qt-free parts cross-built with MinGW-w64 and run under Wine; plotwright-calc.exe is compared
# byte for byte with the Linux build's.
test-windows: build
	@bash scripts/windows-test.sh $(WINDOWS_BUILD) $(BUILD)

# The Debian package (build/plotwright_<version>_<arch>.deb), checked with lintian, installed with
# apt-get, started and removed again.
test-package: build
	@bash scripts/package-test.sh $(BUILD)

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) build-bench
