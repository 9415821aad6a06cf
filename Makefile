# A thin front for CMake. Every target first installs the packages that it is missing.
#
#   make             the optimised, portable program, bin/kavorvex
#   make demo        build it and compress the example database
#   make test        build and run the tests
#   make bench       time the central run on generated data, or on FILES='FILE.dat MINSUP ...'
#   make sanitize    the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   make tsan        the tests of the parallel loops under ThreadSanitizer, built with clang and
#                    LLVM's OpenMP runtime, whose synchronisation the sanitizer can see
#   make fuzz        feed the file readers generated inputs for FUZZ_TIME seconds (default 60), in
#                    FUZZ_JOBS processes (default 1), with clang's fuzzer and sanitizers
#   make format      format the sources; `make check-format` only checks them

JOBS ?= $(shell nproc)
FUZZ_TIME ?= 60
FUZZ_JOBS ?= 1
WERROR ?= OFF
PACKAGES = g++ cmake ninja-build libfmt-dev libgtest-dev libgmock-dev
SOURCES = $(shell find src tests bench fuzz -name '*.cpp' -o -name '*.h')

# $(call build,PRESET,TARGET) and $(call run-tests,PRESET)
build = cmake --preset $(1) --log-level=WARNING -DCMAKE_COMPILE_WARNING_AS_ERROR=$(WERROR) \
            >/dev/null && cmake --build build/$(1) -j $(JOBS) --target $(2)
run-tests = ctest --test-dir build/$(1) -j $(JOBS) --output-on-failure --no-tests=error

.PHONY: all demo test bench sanitize tsan fuzz format check-format packages clean

all: packages
	@$(call build,release,kavorvex)

demo: all
	@bin/kavorvex examples/compress.conf
	@run=$$(ls -d xps/compress/tictactoe-all-1d-pop-*/ | tail -1); \
	    echo "The code table is in $$(ls $$run*-1-*.ct)"

test: packages
	@$(call build,release,all)
	@$(call run-tests,release)

bench: packages
	@$(call build,release,kavorvex_bench)
	@build/release/kavorvex_bench $(FILES)

sanitize: packages
	@$(call build,sanitize,all)
	@$(call run-tests,sanitize)

tsan: packages
	@scripts/install-packages clang libclang-rt-dev libomp-dev
	@$(call build,tsan,kavorvex_tests)
	@OMP_TOOL_LIBRARIES=$(firstword $(wildcard /usr/lib/llvm-*/lib/libarcher.so)) \
	    TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/support/tsan.supp" \
	    $(call run-tests,tsan) -R Parallel

# What the runs add to the corpus stays in build/fuzz/; a fault's input lands in build/fuzz/findings/.
fuzz: packages
	@scripts/install-packages clang libclang-rt-dev libomp-dev
	@$(call build,fuzz,kavorvex_fuzz)
	@mkdir -p build/fuzz/corpus build/fuzz/findings
	@cd build/fuzz && ./kavorvex_fuzz corpus ../../fuzz/corpus -max_total_time=$(FUZZ_TIME) \
	    -rss_limit_mb=2048 -timeout=10 -artifact_prefix=findings/ \
	    $(if $(filter-out 1,$(FUZZ_JOBS)),-jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS))

format:
	@scripts/install-packages clang-format
	@clang-format -i $(SOURCES)

check-format:
	@scripts/install-packages clang-format
	@clang-format --dry-run --Werror $(SOURCES)

packages:
	@scripts/install-packages $(PACKAGES)

clean:
	rm -rf bin build
