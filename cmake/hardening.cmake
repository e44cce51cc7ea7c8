# The hardening a distribution builds with, on by default so that a plain
# build has it too: stack protection, fortified C library calls where the
# compiler optimises, read-only relocations bound at start-up, and PIE.
# A fortification the compiler or the packager's flags already choose is
# left as it is; sanitizer builds check every buffer themselves, and the
# fortified calls would hide those calls from them.
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

add_compile_options(-fstack-protector-strong)
add_link_options(-Wl,-z,relro,-z,now)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_FLAGS} -O2")
check_cxx_source_compiles("
#ifndef _FORTIFY_SOURCE
#error not fortified
#endif
int main() {}" KORVANE_COMPILER_FORTIFIES)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT KORVANE_COMPILER_FORTIFIES AND NOT KORVANE_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
