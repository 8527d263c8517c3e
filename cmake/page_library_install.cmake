# Installing the page library and its browser layer for outside programs: the libraries,
# their headers (under include/vesperin, included as "page/page_automation.h" and the like),
# the pkg-config file vesperin-page.pc and the CMake package VesperinPage.
set(VESPERIN_PAGE_LIBRARIES
    vesperin_browser vesperin_bridge vesperin_page vesperin_platform vesperin_automation vesperin_text)

install(TARGETS ${VESPERIN_PAGE_LIBRARIES} EXPORT VesperinPageTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY text automation platform page browser
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vesperin
        FILES_MATCHING PATTERN "*.h")

set(packageDir ${CMAKE_INSTALL_LIBDIR}/cmake/VesperinPage)
install(EXPORT VesperinPageTargets NAMESPACE Vesperin:: DESTINATION ${packageDir})
include(CMakePackageConfigHelpers)
configure_file(${CMAKE_CURRENT_LIST_DIR}/VesperinPageConfig.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/VesperinPageConfig.cmake @ONLY)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VesperinPageConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VesperinPageConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/VesperinPageConfigVersion.cmake
        DESTINATION ${packageDir})

# The .pc file finds its prefix from where it lies, so an install under --prefix works too.
set(pcDir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH VESPERIN_PC_TO_PREFIX /prefix/${pcDir} /prefix)
string(REGEX REPLACE "/$" "" VESPERIN_PC_TO_PREFIX "${VESPERIN_PC_TO_PREFIX}")
list(TRANSFORM VESPERIN_PAGE_LIBRARIES PREPEND "-l" OUTPUT_VARIABLE pcLibs)
list(JOIN pcLibs " " VESPERIN_PC_LIBS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vesperin-page.pc.in ${CMAKE_CURRENT_BINARY_DIR}/vesperin-page.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vesperin-page.pc DESTINATION ${pcDir})
