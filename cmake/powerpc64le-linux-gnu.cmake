# Cross-builds for 64-bit little-endian POWER Linux (Debian's ppc64el) with
# Debian's g++-powerpc64le-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(KORVANE_CROSS_TRIPLE powerpc64le-linux-gnu)
set(KORVANE_QEMU_CPU ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/cross-static.cmake)
