# Helpers shared by every module's CMakeLists.txt.

include(GNUInstallDirs)

set(PRANKCALL_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
cmake_path(NORMAL_PATH PRANKCALL_ROOT)

# Where the package puts its headers, its CMake files and the data the app
# ships with (assets, scenarios, Java classes), relative to the prefix.
set(PRANKCALL_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/prankcall")
set(PRANKCALL_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/prankcall")
set(PRANKCALL_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/prankcall")

function(prankcall_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang|GNU")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      # g++ 12's optimiser reports a bogus overlap in the standard library's
      # "literal" + std::string&& (GCC bug 105651): off where it cannot be true.
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(PRANKCALL_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# prankcall_layer(NAME <target> FOLDER <dir> [HEADERS <files...>] [DEPS <targets...>])
# Records a target of the layer graph for the include check
# (scripts/check-layers): the target owns the files of FOLDER (relative to
# the repository root) that no other target claims by HEADERS, and may
# include only its own files and those of the targets it depends on.
function(prankcall_layer)
  cmake_parse_arguments(ARG "" "NAME;FOLDER" "HEADERS;DEPS" ${ARGN})
  list(JOIN ARG_HEADERS "," headers)
  list(JOIN ARG_DEPS "," deps)
  set_property(GLOBAL APPEND PROPERTY PRANKCALL_LAYERS "${ARG_NAME} ${ARG_FOLDER} headers=${headers} deps=${deps}")
endfunction()

# Writes the recorded layer graph, one target a line, for scripts/check-layers.
function(prankcall_write_layers file)
  get_property(layers GLOBAL PROPERTY PRANKCALL_LAYERS)
  list(JOIN layers "\n" text)
  file(WRITE "${file}" "${text}\n")
endfunction()

# prankcall_module(NAME <target> [DEPS <targets...>] [EXCLUDE <files...>]
#                  [HEADERS <files...>])
# A library made of every .cpp in the calling folder but the EXCLUDE ones; an
# interface library while the folder holds headers only. With HEADERS, a
# header-only target made of those headers of the folder, which then belong
# to it and not to the folder's other target. Either way the library is part
# of the package (prankcall_package_library).
function(prankcall_module)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;EXCLUDE;HEADERS" ${ARGN})
  file(RELATIVE_PATH folder "${PRANKCALL_ROOT}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(claimed)
  foreach(header IN LISTS ARG_HEADERS)
    list(APPEND claimed "${folder}/${header}")
  endforeach()
  prankcall_layer(NAME ${ARG_NAME} FOLDER "${folder}" HEADERS ${claimed} DEPS ${ARG_DEPS})
  set(sources)
  if(ARG_HEADERS)
    list(TRANSFORM ARG_HEADERS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE headers)
    set_property(GLOBAL APPEND PROPERTY PRANKCALL_CLAIMED_HEADERS ${headers})
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    foreach(excluded IN LISTS ARG_EXCLUDE)
      list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
    endforeach()
    file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    get_property(claimed_headers GLOBAL PROPERTY PRANKCALL_CLAIMED_HEADERS)
    if(claimed_headers)
      list(REMOVE_ITEM headers ${claimed_headers})
    endif()
  endif()
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
    prankcall_warnings(${ARG_NAME})
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
  endif()
  prankcall_package_library(${ARG_NAME} HEADERS ${headers})
endfunction()

# prankcall_package_library(<target> [HEADERS <files...>])
# Makes a library of this build part of the package: the alias
# prankcall::<name> (the target's name without its "prankcall_" prefix), the
# same name once installed, its HEADERS installed under include/prankcall/
# with their path from the repository root, so that a consumer writes the
# same include text as the sources, and a part of prankcall::prankcall.
function(prankcall_package_library target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  string(REGEX REPLACE "^prankcall_" "" name "${target}")
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  add_library(prankcall::${name} ALIAS ${target})
  target_include_directories(${target} ${scope}
    "$<BUILD_INTERFACE:${PRANKCALL_ROOT}>" "$<INSTALL_INTERFACE:${PRANKCALL_INSTALL_INCLUDEDIR}>")
  target_compile_features(${target} ${scope} cxx_std_20)
  if(ARG_HEADERS)
    target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS "${PRANKCALL_ROOT}" FILES ${ARG_HEADERS})
  endif()
  install(TARGETS ${target} EXPORT prankcallTargets
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    FILE_SET HEADERS DESTINATION "${PRANKCALL_INSTALL_INCLUDEDIR}")
  set_property(GLOBAL APPEND PROPERTY PRANKCALL_PACKAGE_LIBRARIES ${target})
endfunction()

# prankcall_check_package_libraries(<folders> <package libraries>)
# Stops the configure when a library of the module folders (or of a folder
# below them) is not part of the package: made without prankcall_module or
# prankcall_package_library, it would lack its alias, its install and its
# place in prankcall::prankcall.
function(prankcall_check_package_libraries folders libraries)
  set(pending)
  foreach(folder IN LISTS folders)
    cmake_path(APPEND PRANKCALL_ROOT "${folder}" OUTPUT_VARIABLE path)
    if(EXISTS "${path}/CMakeLists.txt")
      list(APPEND pending "${path}")
    endif()
  endforeach()
  while(pending)
    list(POP_FRONT pending dir)
    get_directory_property(children DIRECTORY "${dir}" SUBDIRECTORIES)
    list(APPEND pending ${children})
    get_directory_property(targets DIRECTORY "${dir}" BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "_LIBRARY$" AND NOT target IN_LIST libraries)
        message(FATAL_ERROR "${target} (${dir}) is not part of the package: make it with prankcall_module, "
          "or call prankcall_package_library on it")
      endif()
    endforeach()
  endwhile()
endfunction()

# prankcall_test(NAME <exe> [DEPS <targets...>] [LABELS <labels...>] [TIMEOUT <s>]
#                [EXCLUDE <files...>])
# One test executable made of every .cpp in the calling folder but the EXCLUDE
# ones; each GoogleTest case is registered with ctest.
function(prankcall_test)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "DEPS;LABELS;ENVIRONMENT;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} prankcall_test_support GTest::gmock)
  prankcall_warnings(${ARG_NAME})
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# prankcall_bench(NAME <exe> SOURCES <files...> [DEPS <targets...>])
function(prankcall_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  prankcall_warnings(${ARG_NAME})
endfunction()

# prankcall_fuzz(NAME <target> SOURCES <files...> [DEPS <targets...>] [CORPUS <dir>])
# With PRANKCALL_FUZZ a libFuzzer binary; in every build a replay of the seed
# corpus, registered as a ctest test labelled "fuzz", so the corpus stays a
# regression test of the normal builds.
function(prankcall_fuzz)
  cmake_parse_arguments(ARG "" "NAME;CORPUS" "SOURCES;DEPS" ${ARGN})
  if(PRANKCALL_FUZZ)
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS})
    target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
    prankcall_warnings(${ARG_NAME})
    if(ARG_CORPUS)
      add_test(NAME ${ARG_NAME}.corpus COMMAND ${ARG_NAME} -runs=0 "${ARG_CORPUS}")
      set_tests_properties(${ARG_NAME}.corpus PROPERTIES LABELS "fuzz" TIMEOUT 300)
    endif()
  else()
    add_executable(${ARG_NAME}_replay ${ARG_SOURCES} "${PRANKCALL_ROOT}/fuzz/support/ReplayMain.cpp")
    target_link_libraries(${ARG_NAME}_replay PRIVATE ${ARG_DEPS})
    prankcall_warnings(${ARG_NAME}_replay)
    if(ARG_CORPUS)
      add_test(NAME ${ARG_NAME}.corpus COMMAND ${ARG_NAME}_replay "${ARG_CORPUS}")
      set_tests_properties(${ARG_NAME}.corpus PROPERTIES LABELS "fuzz" TIMEOUT 300)
    endif()
  endif()
endfunction()
