# The installed package: the exported libraries, a package config file that
# finds their dependencies, and a version file, so that
# find_package(prankcall 1.0 CONFIG REQUIRED) works from the install prefix.

include(CMakePackageConfigHelpers)

install(EXPORT prankcallTargets
  NAMESPACE prankcall::
  DESTINATION "${PRANKCALL_INSTALL_CMAKEDIR}"
  FILE prankcallTargets.cmake)

configure_package_config_file("${PRANKCALL_ROOT}/cmake/prankcallConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/prankcallConfig.cmake"
  INSTALL_DESTINATION "${PRANKCALL_INSTALL_CMAKEDIR}"
  PATH_VARS PRANKCALL_INSTALL_DATADIR)
write_basic_package_version_file("${PROJECT_BINARY_DIR}/prankcallConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)

set(_package_files "${PROJECT_BINARY_DIR}/prankcallConfig.cmake" "${PROJECT_BINARY_DIR}/prankcallConfigVersion.cmake")
if(PRANKCALL_JNI)
  # The package makes the JNI layer's Jdk::jni again, from the consumer's JDK.
  list(APPEND _package_files "${PRANKCALL_ROOT}/cmake/FindJdk.cmake")
endif()
install(FILES ${_package_files} DESTINATION "${PRANKCALL_INSTALL_CMAKEDIR}")

install(DIRECTORY "${PRANKCALL_ROOT}/assets/" DESTINATION "${PRANKCALL_INSTALL_DATADIR}/assets")
install(DIRECTORY "${PRANKCALL_ROOT}/scenarios/" DESTINATION "${PRANKCALL_INSTALL_DATADIR}/scenarios"
  FILES_MATCHING PATTERN "*.scenario")
