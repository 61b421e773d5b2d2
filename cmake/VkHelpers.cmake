# Shared build helpers.
#
# vk_target_setup(<target>): warnings (errors in our own code) for a target of ours.
# vk_add_library(<name> SOURCES ... LIBS ...): static library vk_<name>, listed in the
#   global property VK_LIBRARIES for the layering test (tests/layering).
# vk_add_test(<name> SOURCES ... LIBS ...): a Qt Test executable registered with CTest,
#   run headless in a private HOME and XDG_RUNTIME_DIR.

function(vk_target_setup target)
  # The clang fuzz build keeps warnings as warnings: the GCC build is the one that enforces them.
  if(VK_FUZZ)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# A library compiles its sources in batches of eight (unity build): Qt's headers,
# most of what a compile costs, are then read once per batch instead of once per
# file. -DVK_UNITY=OFF compiles file by file.
option(VK_UNITY "Compile each library in batches of sources" ON)

function(vk_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(vk_${name} STATIC ${ARG_SOURCES})
  vk_target_setup(vk_${name})
  set_target_properties(vk_${name} PROPERTIES UNITY_BUILD ${VK_UNITY} UNITY_BUILD_BATCH_SIZE 8)
  target_link_libraries(vk_${name} PUBLIC ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY VK_LIBRARIES vk_${name})
endfunction()

function(vk_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vk_target_setup(${name})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  # Shared test helpers are included from tests/ ("support/FuzzyCompare.h").
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    VK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VK_RESOURCE_DIR="${VK_RESOURCE_BUILD_DIR}")
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  set(runtime ${CMAKE_BINARY_DIR}/testruntime/${name})
  file(MAKE_DIRECTORY ${home} ${runtime})
  file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_test(NAME ${name} COMMAND ${name})
  # CTest's TIMEOUT bounds a test; Qt Test's own watchdog (300 s) stays out of
  # it: on a loaded machine it can miss a function's start and end a test whose
  # function has run for a moment only.
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=900000;QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_RUNTIME_DIR=${runtime};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# vk_add_fuzz_target(<name> SOURCES ... LIBS ... SEEDS <folder under tests/data>):
#   the sources define extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t)
#   (and may define LLVMFuzzerInitialize).
#   With VK_FUZZ (clang): a libFuzzer executable fuzz/fuzz_<name> in the build folder,
#   part of the target vk_fuzz_targets, with fuzz/fuzz_<name>.seeds naming its seed
#   folder for scripts/test.
#   Otherwise: an executable fuzzseeds_<name> that feeds every file of the seed folder
#   once (tests/fuzz/SeedRunner.cpp), registered with CTest.
if(VK_FUZZ AND NOT TARGET vk_fuzz_targets)
  add_custom_target(vk_fuzz_targets)
endif()

function(vk_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SEEDS)
    message(FATAL_ERROR "vk_add_fuzz_target(${name}): SEEDS missing")
  endif()
  set(seeds ${PROJECT_SOURCE_DIR}/tests/data/${ARG_SEEDS})
  if(NOT IS_DIRECTORY ${seeds})
    message(FATAL_ERROR "vk_add_fuzz_target(${name}): no seed folder ${seeds}")
  endif()
  if(VK_FUZZ)
    set(target fuzz_${name})
    add_executable(${target} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${target}.seeds "${seeds}\n")
    add_dependencies(vk_fuzz_targets ${target})
  else()
    set(target fuzzseeds_${name})
    add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/SeedRunner.cpp)
    vk_target_setup(${target})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    add_test(NAME ${target} COMMAND ${target} ${seeds})
    set_tests_properties(${target} PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
endfunction()
