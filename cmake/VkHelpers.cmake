# Shared build helpers.
#
# vk_target_setup(<target>): warnings (errors in our own code) for a target of ours.
# vk_add_library(<name> SOURCES ... LIBS ...): static library vk_<name>.
# vk_add_test(<name> SOURCES ... LIBS ...): a Qt Test executable registered with CTest,
#   run headless in a private HOME and XDG_RUNTIME_DIR.

function(vk_target_setup target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

function(vk_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(vk_${name} STATIC ${ARG_SOURCES})
  vk_target_setup(vk_${name})
  target_link_libraries(vk_${name} PUBLIC ${ARG_LIBS})
endfunction()

function(vk_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vk_target_setup(${name})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    VK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    VK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VK_RESOURCE_DIR="${VK_RESOURCE_BUILD_DIR}")
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  set(runtime ${CMAKE_BINARY_DIR}/testruntime/${name})
  file(MAKE_DIRECTORY ${home} ${runtime})
  file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_RUNTIME_DIR=${runtime};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
