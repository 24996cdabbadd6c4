# The package that find_package(Quill) finds. Each library installs its own files.

include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Quill)
configure_package_config_file(cmake/QuillConfig.cmake.in QuillConfig.cmake
  INSTALL_DESTINATION ${package_dir} PATH_VARS CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(QuillConfigVersion.cmake COMPATIBILITY SameMajorVersion)

install(EXPORT QuillTargets NAMESPACE Quill:: DESTINATION ${package_dir})
install(FILES cmake/dependencies.cmake ${PROJECT_BINARY_DIR}/QuillConfig.cmake
              ${PROJECT_BINARY_DIR}/QuillConfigVersion.cmake
        DESTINATION ${package_dir})
