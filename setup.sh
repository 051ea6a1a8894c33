#!/bin/sh
# Set-up on a fresh Debian 12 machine.
#   ./setup.sh run   install what is needed, build, start the window
#   ./setup.sh test  install what is needed, build, run every test (also under the sanitizers)
set -eu
root=$(cd "$(dirname "$0")" && pwd)
mode=${1:-run}
jobs=$(nproc)

packages="build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg62-turbo-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libreoffice-dev libreoffice-dev-common python3-uno python3
  fonts-liberation2 hyperfine xvfb xauth locales lintian appstream openbox xdotool x11-utils
  qt6-translations-l10n poppler-utils clang-format libxlsxwriter-dev zlib1g-dev libexpat1-dev
  qt6-gtk-platformtheme libfontconfig-dev debhelper devscripts desktop-file-utils bash-completion
  autopkgtest man-db git"

# The window shows the report in Writer; the tests drive a headless one, and Calc opens the
# inventory workbooks the tests write.
install_packages() {
  office=$*
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  $sudo_cmd apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends $packages $office
}

configure_and_build() {
  dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j"$jobs"
}

case "$mode" in
  run)
    install_packages libreoffice-writer
    configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=Release -DKARBEX_BUILD_TESTS=OFF \
      -DKARBEX_BUILD_BENCH=OFF
    exec "$root/build/ui/karbex"
    ;;
  test)
    # Keep a Writer with its window where one is installed; the headless one is enough for tests.
    if dpkg-query -W -f='${Status}' libreoffice-writer 2>/dev/null | grep -q "ok installed"; then
      install_packages libreoffice-writer libreoffice-calc
    else
      install_packages libreoffice-writer-nogui libreoffice-calc-nogui
    fi
    configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARBEX_WERROR=ON
    # Every source as clang-format (the repo's .clang-format) writes it.
    cmake --build "$root/build" --target format-check
    (cd "$root/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" -LE libreoffice)
    # The word-processor tests start their own headless instances; run them one at a time.
    (cd "$root/build" && ctest --output-on-failure -L libreoffice)
    # Everything once more under AddressSanitizer, LeakSanitizer and UBSan, the bridge against
    # real LibreOffice too; the suppressions name what the system's libraries keep till exit.
    configure_and_build "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKARBEX_SANITIZE=ON \
      -DKARBEX_BUILD_BENCH=OFF
    export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
    (cd "$root/build-asan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" \
      -LE libreoffice)
    # LibreOffice's libraries have no frame pointers: the slow unwinder sees through them.
    (cd "$root/build-asan" && ASAN_OPTIONS=fast_unwind_on_malloc=0 \
      ctest --output-on-failure -L libreoffice)
    # The threads under ThreadSanitizer: the libraries without a toolkit and the processes,
    # locks and watchdog of the bridge (no UNO, no Qt: their libraries are not instrumented, so
    # every hand-over between threads inside them would be reported). Only these are built.
    tsan_tests="base_tests worksheet_tests calc_tests flow_tests depot_tests export_tests process_tests"
    cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKARBEX_TSAN=ON -DKARBEX_BUILD_UNO=OFF -DKARBEX_BUILD_UI=OFF -DKARBEX_BUILD_BENCH=OFF
    # shellcheck disable=SC2086
    cmake --build "$root/build-tsan" -j"$jobs" --target $tsan_tests
    for t in $tsan_tests; do
      program=$(find "$root/build-tsan/tests" -type f -name "$t" -perm -u+x | head -n 1)
      echo "ThreadSanitizer: $t"
      (cd "$root/build-tsan" && QT_QPA_PLATFORM=offscreen \
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$program")
    done
    FUZZ_BUILD_DIR="$root/build-fuzz" "$root/fuzz/run-short.sh" 40
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
