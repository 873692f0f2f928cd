#!/usr/bin/env bash
# Builds the test binaries of the libraries that read outside input (core: INI and text files, processes;
# data: filters and SQL texts; net: HTTP replies; nfe/document: NF-e XML and service replies) with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/, and runs them. Any memory error or undefined
# behaviour fails the run, and so does a leak in the project's own code (LeakSanitizer, with the suppressions of
# .ci/lsan.supp for third-party libraries only); VD_ASAN_LEAKS=0 turns leak checking off.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(test_core test_process test_data test_net test_nfedoc)
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [[ ! -f build-asan/build.ninja ]]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build build-asan --parallel "$(nproc)" --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=${VD_ASAN_LEAKS:-1}:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
# use_tls=0: the sanitizer's record of dynamically loaded TLS goes stale once Firebird unloads its plug-ins, and
# its scan of that record then crashes at exit on a passing test; without TLS as a root, what only glibc's
# thread state holds is reported, and .ci/lsan.supp names those glibc allocations.
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0:use_tls=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Only the binaries above are built: the placeholders CTest keeps for the others are left out.
# Only the binaries built above run: the whole-schema template maker (a fixture of other binaries) is not one.
exec ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 600 \
  --exclude-regex '_NOT_BUILT$|^full_schema_template$'
