# SPDX-License-Identifier: GPL-3.0-or-later
# Profile-guided build, run by the korvane-pgo target: an instrumented build
# searches the bench, then the same tree is rebuilt with the profile. The one
# tree serves both phases because g++ finds each object's profile by the
# object's path.
set(profile_dir ${BINARY_DIR}/profile)
file(REMOVE_RECURSE ${profile_dir})
file(MAKE_DIRECTORY ${profile_dir})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
endfunction()

function(configure_and_build phase data)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DKORVANE_BUILD_TESTS=OFF -DKORVANE_NATIVE=${NATIVE}
      -DKORVANE_PGO_PHASE=${phase} -DKORVANE_PGO_DATA=${data})
  run(${CMAKE_COMMAND} --build ${BINARY_DIR} --target korvane korvane-tools -j4)
endfunction()

configure_and_build(generate ${profile_dir})
run(${BINARY_DIR}/korvane-tools bench OUTPUT_QUIET)

if(CXX_COMPILER_ID MATCHES "Clang")
  get_filename_component(compiler_dir ${CXX_COMPILER} DIRECTORY)
  find_program(PROFDATA NAMES llvm-profdata HINTS ${compiler_dir} REQUIRED)
  file(GLOB raw_profiles ${profile_dir}/*.profraw)
  run(${PROFDATA} merge -o ${profile_dir}/merged.profdata ${raw_profiles})
  configure_and_build(use ${profile_dir}/merged.profdata)
else()
  configure_and_build(use ${profile_dir})
endif()
message(STATUS "Profile-guided build: ${BINARY_DIR}/korvane and ${BINARY_DIR}/korvane-tools")
