# Cross-builds for 32-bit ARM Linux with hardware floating point (Debian's
# armhf) with Debian's g++-arm-linux-gnueabihf.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(KORVANE_CROSS_TRIPLE arm-linux-gnueabihf)
set(KORVANE_QEMU_CPU arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-static.cmake)
