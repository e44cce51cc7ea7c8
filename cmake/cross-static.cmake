# What every cross-build for a Debian release CPU shares: Debian's cross
# compiler for KORVANE_CROSS_TRIPLE and static binaries, so that
# qemu-KORVANE_QEMU_CPU-static runs them without a root file system of that
# CPU; CTest and test discovery start them through it.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_CXX_COMPILER ${KORVANE_CROSS_TRIPLE}-g++)
set(CMAKE_C_COMPILER ${KORVANE_CROSS_TRIPLE}-gcc)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(KORVANE_QEMU qemu-${KORVANE_QEMU_CPU}-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVANE_QEMU})

set(CMAKE_FIND_ROOT_PATH /usr/${KORVANE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
