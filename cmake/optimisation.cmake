# SPDX-License-Identifier: GPL-3.0-or-later
# Optimisation choices. The default build runs on any x86-64 processor;
# KORVANE_NATIVE trades that for the building machine's instructions (a
# hardware bit count above all). The korvane-pgo target builds a copy
# optimised by a profile of the bench, under <build>/pgo.

if(KORVANE_LTO AND NOT (KORVANE_SANITIZE OR KORVANE_FUZZ))
  include(CheckIPOSupported)
  check_ipo_supported(RESULT KORVANE_IPO_SUPPORTED OUTPUT KORVANE_IPO_MESSAGE LANGUAGES CXX)
  if(KORVANE_IPO_SUPPORTED)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  else()
    message(STATUS "Link-time optimisation unavailable: ${KORVANE_IPO_MESSAGE}")
  endif()
endif()

# The engine reads global tables at nearly every step; a position-dependent
# executable addresses them directly instead of through the instruction
# pointer, a measurable gain for a program that no one loads as a library.
if(NOT WIN32 AND NOT (KORVANE_SANITIZE OR KORVANE_FUZZ))
  include(CheckCXXCompilerFlag)
  include(CheckLinkerFlag)
  check_cxx_compiler_flag(-fno-pie KORVANE_HAS_NO_PIE_COMPILE)
  check_linker_flag(CXX -no-pie KORVANE_HAS_NO_PIE_LINK)
  if(KORVANE_HAS_NO_PIE_COMPILE AND KORVANE_HAS_NO_PIE_LINK)
    add_compile_options(-fno-pie)
    add_link_options(-no-pie)
  endif()
endif()

if(KORVANE_NATIVE)
  add_compile_options(-march=native)
endif()

if(KORVANE_PGO_PHASE STREQUAL "generate")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fprofile-instr-generate=${KORVANE_PGO_DATA}/%p.profraw)
    add_link_options(-fprofile-instr-generate=${KORVANE_PGO_DATA}/%p.profraw)
  else()
    add_compile_options(-fprofile-generate=${KORVANE_PGO_DATA} -fprofile-update=single)
    add_link_options(-fprofile-generate=${KORVANE_PGO_DATA})
  endif()
elseif(KORVANE_PGO_PHASE STREQUAL "use")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fprofile-instr-use=${KORVANE_PGO_DATA} -Wno-profile-instr-unprofiled)
  else()
    add_compile_options(-fprofile-use=${KORVANE_PGO_DATA} -fprofile-correction
                        -Wno-missing-profile)
  endif()
elseif(NOT KORVANE_PGO_PHASE STREQUAL "")
  message(FATAL_ERROR "KORVANE_PGO_PHASE must be empty, generate or use")
endif()

# Not part of the default build: it configures and builds a tree of its own.
if(KORVANE_PGO_PHASE STREQUAL "" AND NOT CMAKE_CROSSCOMPILING)
  add_custom_target(korvane-pgo
    COMMAND ${CMAKE_COMMAND}
            -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR}/pgo
            -DCXX_COMPILER=${CMAKE_CXX_COMPILER} -DCXX_COMPILER_ID=${CMAKE_CXX_COMPILER_ID}
            -DNATIVE=${KORVANE_NATIVE}
            -P ${CMAKE_SOURCE_DIR}/cmake/pgo-build.cmake
    COMMENT "Profile-guided build in ${CMAKE_BINARY_DIR}/pgo"
    USES_TERMINAL VERBATIM)
endif()
