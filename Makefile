# Front door of the build: everything goes through CMake in build folders.
BUILD      ?= build
SAN_BUILD  ?= build-san
PACKAGE_BUILD ?= build-package
INSTALL_BUILD ?= build-install
REPRO_BUILD ?= build-repro
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# make fuzz-long: seconds per fuzzer, workers side by side, and where the corpus grows.
FUZZ_LONG_SECONDS ?= 3600
FUZZ_WORKERS ?= 4
FUZZ_CORPUS ?= $(HOME)/.cache/qvn-fuzz
# The project's own builds stop on any warning; a plain CMake build only shows them.
DEV_OPTIONS = -DQVN_WERROR=ON

.PHONY: all deps deps-programs build programs run test test-fast test-san fuzz fuzz-long test-package test-repro \
        tidy bench package install clean

all: build

# Everything the tests need too; deps-programs only what building the programs needs.
deps:
	@bash tools/deps.sh tests

deps-programs:
	@bash tools/deps.sh programs

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEV_OPTIONS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The two programs alone, without the tests: what a first start has to wait for.
programs: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target programs

# Starts the calculator in a working folder of its own, where its files go.
run: deps-programs programs
	@mkdir -p run
	@cp -n data/quorvanx.hlp run/ 2>/dev/null || true
	@cp -n data/demo.scr run/ 2>/dev/null || true
	cd run && ../$(BUILD)/qvn

test: deps test-fast tidy test-san fuzz test-package test-repro

# Every test tool must be there: a missing one fails the configure step instead of leaving tests out.
test-fast: $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DQVN_REQUIRE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# clang-tidy with the checks of .clang-tidy on the program sources, through the compile commands
# of $(BUILD); any warning fails.
tidy: $(BUILD)/CMakeCache.txt
	bash tools/run_clang_tidy.sh $(BUILD) $(JOBS)

$(SAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug $(DEV_OPTIONS) -DQVN_REQUIRE_TESTS=ON \
	  -DCMAKE_CXX_COMPILER=clang++ -DQVN_SANITIZE=ON -DQVN_FUZZ=ON

test-san: $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	bash tests/fuzz/run_fuzzers.sh $(SAN_BUILD) $(FUZZ_SECONDS)

# Not part of make test: every fuzzer for FUZZ_LONG_SECONDS with FUZZ_WORKERS workers, on a
# corpus in FUZZ_CORPUS (outside the tree) that each run continues.
fuzz-long: $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	bash tests/fuzz/run_fuzzers_long.sh $(SAN_BUILD) $(FUZZ_LONG_SECONDS) $(FUZZ_WORKERS) $(FUZZ_CORPUS)

# The Debian package, built as a packager would: Release, installed under /usr, no tests, with
# the compiler and linker flags of Debian's hardening (dpkg-buildflags, every feature on).
PACKAGE_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
# Debian shares one C++ runtime among its packages instead of a copy in each program, and the
# picture module loads that shared runtime anyway.
package: deps-programs
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQVN_TESTS=OFF \
	  -DQVN_STATIC_CXX_RUNTIME=OFF \
	  -DCMAKE_CXX_FLAGS="$$($(PACKAGE_FLAGS) CPPFLAGS) $$($(PACKAGE_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)" \
	  -DCMAKE_MODULE_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/qvn_*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The package unpacked into a scratch root: its files, its dependencies, its qvn-batch at work.
test-package: package
	bash tests/package/package_test.sh $(PACKAGE_BUILD)/qvn_*.deb

# qvn-batch built again from a copy of the sources in other folders must come out byte for byte
# the same as the one in $(BUILD).
test-repro: build
	bash tests/package/reproducible_test.sh $(BUILD) $(REPRO_BUILD) $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQVN_BENCH=ON -DQVN_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do echo "== $$b"; $$b; done

# Installs under PREFIX (and DESTDIR, when given) from a build of its own, configured for that
# prefix so that the programs look for their data files where they are put.
install: deps-programs
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DQVN_TESTS=OFF
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	cmake --install $(INSTALL_BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(PACKAGE_BUILD) $(INSTALL_BUILD) $(REPRO_BUILD) build-bench
