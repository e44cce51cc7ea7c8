# Cross-builds for 64-bit ARM Linux (Debian's arm64) with Debian's
# g++-aarch64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KORVANE_CROSS_TRIPLE aarch64-linux-gnu)
set(KORVANE_QEMU_CPU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-static.cmake)
