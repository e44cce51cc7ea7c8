# Cross-builds for 64-bit RISC-V Linux (Debian's riscv64) with Debian's
# g++-riscv64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(KORVANE_CROSS_TRIPLE riscv64-linux-gnu)
set(KORVANE_QEMU_CPU riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-static.cmake)
