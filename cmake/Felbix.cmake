# Helpers shared by every folder: tests that run natively or under Wine, and Winelib DLLs.

set(FELBIX_GTEST_LIBS /usr/lib/x86_64-linux-gnu/libgmock.a /usr/lib/x86_64-linux-gnu/libgtest.a pthread)

# The tests the thread-sanitizer build runs: those of the threaded parts and of the locks of the
# native tree. net: the rings and the connection threads; foundation/sys: SysThread and
# CThreadImpl; foundation/data: the trim thread while resources load (loading itself runs on the
# UI thread); kalvent: the handle table's lock; foundation/script: the script libraries'
# catalogue lock; outside/htmlayout: the picture decoder's lock; gfx/cache: the pre-render work;
# testing/gameserver: the world's connections while a password change lets go of its lock.
# The target "thread_checks" builds them and the loopback game server their fixture starts.
set(FELBIX_TSAN_TESTS net_tests foundation_data_tests foundation_sys_tests foundation_script_tests kalvent_tests
  gfx_cache_tests htmlayout_tests gameserver_world_tests)
if(FELBIX_TSAN)
  add_custom_target(thread_checks)
endif()

# About how long the slow programs run under Wine, in seconds. ctest starts the costly tests
# first; without this a run with no record of earlier times (a fresh clone) would start them last.
set(FELBIX_WINE_TEST_COSTS ui_tests=270 game_tests=210 road_tests=80 gfx_tests=50 im_chat_tests=40 app_tests=30)

# felbix_test(<name> SOURCES <files…> [LIBS <libs…>] [PARTS <part>=<suites>…])
# One test executable per folder; under Wine it runs as "<name>.exe.so" inside the build's prefix.
# Each PARTS entry runs the suites of its GoogleTest filter (say "ShopTest*:PackageTest*") as a
# ctest entry of its own, "<part>", and the entry "<name>" runs the rest: suites that need no
# foreground can so run beside other tests while the rest of the program runs alone.
# The fuzz and benchmark builds make no test runs of their own, and the thread-sanitizer build
# only those of FELBIX_TSAN_TESTS; there the other test programs are left out of the build.
function(felbix_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PARTS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/testing/gtest_main.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${FELBIX_GTEST_LIBS})
  if(FELBIX_FUZZ OR FELBIX_BENCH OR (FELBIX_TSAN AND NOT name IN_LIST FELBIX_TSAN_TESTS))
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  if(FELBIX_TSAN)
    add_dependencies(thread_checks ${name})
  endif()
  # Entries and their filters: the parts first, then the program's own entry with the rest.
  set(entries)
  set(rest)
  foreach(part IN LISTS T_PARTS)
    string(REGEX MATCH "^([^=]+)=(.+)$" matched "${part}")
    list(APPEND entries "${CMAKE_MATCH_1}|--gtest_filter=${CMAKE_MATCH_2}")
    list(APPEND rest ${CMAKE_MATCH_2})
  endforeach()
  if(rest)
    string(REPLACE ";" ":" rest "${rest}")
    list(APPEND entries "${name}|--gtest_filter=-${rest}")
  else()
    list(APPEND entries "${name}|")
  endif()
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "^([^|]+)[|](.*)$" matched "${entry}")
    set(entry_name ${CMAKE_MATCH_1})
    set(entry_args ${CMAKE_MATCH_2})
    if(FELBIX_WINE)
      add_test(NAME ${entry_name} COMMAND ${CMAKE_SOURCE_DIR}/testing/run-wine-test
        ${WINE_PROGRAM} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.exe.so ${entry_args})
      set_tests_properties(${entry_name} PROPERTIES
        WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
        ENVIRONMENT "WINEPREFIX=${FELBIX_WINEPREFIX};WINEDEBUG=-all;LC_ALL=zh_CN.UTF-8;WINEDLLOVERRIDES=mscoree,mshtml=")
      foreach(cost IN LISTS FELBIX_WINE_TEST_COSTS)
        if(cost MATCHES "^${entry_name}=([0-9]+)$")
          set_tests_properties(${entry_name} PROPERTIES COST ${CMAKE_MATCH_1})
        endif()
      endforeach()
    else()
      add_test(NAME ${entry_name} COMMAND ${name} ${entry_args})
      set_tests_properties(${entry_name} PROPERTIES
        WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
    endif()
  endforeach()
endfunction()

# felbix_wm_test(<test> <program> OPENBOX|MANAGED [FILTER <suites>])
# A Wine test program (or the suites of a GoogleTest filter) again on a display of its own under
# openbox (testing/run-with-openbox), so the other tests stay bare: with Wine's windows left
# unmanaged in the tests' prefix (OPENBOX, run alone), or managed as on a user's desktop in a
# prefix of their own (MANAGED, testing/run-managed, one such test at a time). FELBIX_SHOT_TAG
# names the run for screenshots.
function(felbix_wm_test name program mode)
  cmake_parse_arguments(W "" "FILTER" "" ${ARGN})
  set(command ${CMAKE_SOURCE_DIR}/testing/run-with-openbox)
  set(tag openbox)
  if(mode STREQUAL "MANAGED")
    list(APPEND command ${CMAKE_SOURCE_DIR}/testing/run-managed)
    set(tag managed)
  endif()
  list(APPEND command ${CMAKE_SOURCE_DIR}/testing/run-wine-test ${WINE_PROGRAM}
    ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${program}.exe.so)
  if(W_FILTER)
    list(APPEND command --gtest_filter=${W_FILTER})
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    ENVIRONMENT "WINEPREFIX=${FELBIX_WINEPREFIX};WINEDEBUG=-all;LC_ALL=zh_CN.UTF-8;WINEDLLOVERRIDES=mscoree,mshtml=;FELBIX_SHOT_TAG=${tag}")
  if(mode STREQUAL "MANAGED")
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK felbix_managed_prefix)
  else()
    # On a display of its own but in the tests' prefix: Wine's desktop, its window order and its
    # foreground are those of every test running beside it, whatever display that one is on, and a
    # click through a window transparent to the mouse goes to the first window under the point in
    # that order. So it runs alone.
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# felbix_dll(<target> NAME <Name> SPEC <file.spec> SOURCES <files…> [LIBS <libs…>])
# Builds "<Name>.dll.so" with the ordinal exports of the .spec file, plus the "<Name>.dll" link
# beside it through which LoadLibraryA("<Name>.dll") finds the module.
function(felbix_dll target)
  cmake_parse_arguments(D "" "NAME;SPEC" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${D_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME "${D_NAME}.dll" SUFFIX ".so"
    LINK_DEPENDS ${D_SPEC})
  target_link_options(${target} PRIVATE ${D_SPEC})
  target_link_libraries(${target} PRIVATE ${D_LIBS})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${D_NAME}.dll.so ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${D_NAME}.dll
    VERBATIM)
endfunction()

# felbix_resources(<target> <file.rc> [DEPENDS <files…>])
# Compiles a resource script with Wine's resource compiler and links the .res into the target.
# Include paths: the script's folder and the source root. Scripts are UTF-8 and start with
# "#pragma code_page(65001)" so their texts reach the resources as written. List the headers the
# script includes (resource.h …) under DEPENDS so that editing them rebuilds the resources.
function(felbix_resources target rc)
  cmake_parse_arguments(R "" "" "DEPENDS" ${ARGN})
  get_filename_component(rc_path ${rc} ABSOLUTE)
  get_filename_component(rc_dir ${rc_path} DIRECTORY)
  get_filename_component(rc_name ${rc_path} NAME_WE)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}.res)
  find_program(FELBIX_WRC NAMES wrc PATHS /usr/lib/wine REQUIRED)
  add_custom_command(OUTPUT ${res}
    COMMAND ${FELBIX_WRC} -I${rc_dir} -I${CMAKE_SOURCE_DIR} -I${CMAKE_CURRENT_BINARY_DIR} -o ${res} ${rc_path}
    DEPENDS ${rc_path} ${R_DEPENDS}
    COMMENT "Compiling resources ${rc_name}.rc"
    VERBATIM)
  set_source_files_properties(${res} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${res})
endfunction()

# felbix_fuzz(<name> SOURCES <files…> [LIBS <libs…>] CORPUS <folder>)
# A libFuzzer target of the fuzz build (FELBIX_FUZZ): "fuzz_<name>", built by the target "fuzzers".
# Its committed seed corpus is replayed as the test "fuzz_<name>" (every input once, no new
# fuzzing); scripts/fuzz runs it for a while and keeps what it finds in build/fuzz.
function(felbix_fuzz name)
  if(NOT FELBIX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${F_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers fuzz_${name})
  add_test(NAME fuzz_${name} COMMAND fuzz_${name} -runs=0 ${F_CORPUS})
  set_tests_properties(fuzz_${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  # scripts/fuzz finds the targets and their corpora here.
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt "fuzz_${name} ${F_CORPUS}\n")
endfunction()
