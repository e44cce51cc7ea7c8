# Cross-builds the window too for 64-bit ARM Linux with Debian's
# g++-aarch64-linux-gnu and its multiarch Qt (scripts/install-deps arm64):
# the binaries link the arm64 libraries in /usr/lib/aarch64-linux-gnu, Qt's
# host tools come from the native Qt, and qemu-aarch64-static runs the
# binaries with / as their root (QEMU_LD_PREFIX=/, set by the test preset
# and scripts/window-aarch64-test).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(QT_HOST_PATH /usr)

find_program(KORVANE_QEMU qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVANE_QEMU})
