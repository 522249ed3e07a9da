# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly build, configured with emcmake (tools/build-web.sh does it):
# the engine as a Web Worker's program (build/korvane.js and korvane.wasm,
# hosted by web/engine/engine-worker.js) and the developer tools as a Node
# program, for the bench. The sources are the native ones; only the platform
# layer is platform_web.cpp.
if(NOT EMSCRIPTEN)
  return()
endif()

# The tests need GoogleTest and real processes; they run on the native build.
set(KORVANE_BUILD_TESTS OFF)

# Debian's emscripten ships its system libraries for full link-time
# optimisation only, which CMake's check (thin) finds missing: it is asked for
# here, for every target, instead.
if(KORVANE_LTO)
  string(APPEND CMAKE_CXX_FLAGS " -flto")
endif()

# The transposition table alone takes 160 MiB: the memory grows at start-up to
# what the engine allocates, as a native process's does.
set(KORVANE_WEB_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
target_link_options(korvane PRIVATE ${KORVANE_WEB_LINK_OPTIONS} -sENVIRONMENT=worker)
target_link_options(korvane-tools PRIVATE ${KORVANE_WEB_LINK_OPTIONS} -sENVIRONMENT=node)
