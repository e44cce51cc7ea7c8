# Cross-builds for 32-bit x86 Linux (Debian's i386) with Debian's
# g++-i686-linux-gnu; its long double is the x87 format, as on x86-64.
# Doubles are computed in SSE2 as on x86-64: in the x87 unit a double
# expression keeps extended precision until it is stored (FLT_EVAL_METHOD 2),
# which moves some of the chart's points and ticks.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KORVANE_CROSS_TRIPLE i686-linux-gnu)
set(KORVANE_QEMU_CPU i386)
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/cross-static.cmake)
