# Cross-compiles the Windows parts: PE32, i686 (the shipped programs and the in-game DLLs).
set(QUILLON_MINGW_CPU i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
