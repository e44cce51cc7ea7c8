# Cross-builds for 64-bit IBM Z Linux (Debian's s390x), which is
# big-endian, with Debian's g++-s390x-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(KORVANE_CROSS_TRIPLE s390x-linux-gnu)
set(KORVANE_QEMU_CPU s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-static.cmake)
