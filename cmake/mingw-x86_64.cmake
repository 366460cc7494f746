# Cross-compiles the Windows parts as x86_64 (PE32+): the engine, the tools and their tests, for
# hosts whose Wine can only start 64-bit programs. The shipped programs stay PE32.
set(QUILLON_MINGW_CPU x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
