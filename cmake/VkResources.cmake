# Lays out the program's resource folder in the build tree:
#   - every file of resources/ (data files, templates, fonts)
#   - "rev20", the ephemeris engine (the system's swetest)
#   - "transits", the transits engine, built from src/transits/engine into this
#     folder and installed with it
#   - "DE431", links to the system's Swiss Ephemeris data files
find_program(VK_SWETEST swetest PATHS /usr/bin REQUIRED)
set(VK_SWE_EPHE_DIR /usr/share/libswe/ephe CACHE PATH "Folder of the Swiss Ephemeris data files")

file(MAKE_DIRECTORY ${VK_RESOURCE_BUILD_DIR})
file(GLOB_RECURSE vk_resource_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/resources ${PROJECT_SOURCE_DIR}/resources/*)
foreach(f IN LISTS vk_resource_files)
  configure_file(${PROJECT_SOURCE_DIR}/resources/${f} ${VK_RESOURCE_BUILD_DIR}/${f} COPYONLY)
endforeach()
file(CREATE_LINK ${VK_SWETEST} ${VK_RESOURCE_BUILD_DIR}/rev20 SYMBOLIC)
file(MAKE_DIRECTORY ${VK_RESOURCE_BUILD_DIR}/DE431)
file(GLOB vk_ephe_files ${VK_SWE_EPHE_DIR}/*)
foreach(f IN LISTS vk_ephe_files)
  get_filename_component(n ${f} NAME)
  file(CREATE_LINK ${f} ${VK_RESOURCE_BUILD_DIR}/DE431/${n} SYMBOLIC)
endforeach()

set(VK_INSTALL_RESOURCE_DIR ${CMAKE_INSTALL_DATADIR}/vendrakollo/resources)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${VK_INSTALL_RESOURCE_DIR})
install(CODE "
  set(dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VK_INSTALL_RESOURCE_DIR}\")
  file(MAKE_DIRECTORY \"\${dest}/DE431\")
  file(CREATE_LINK \"${VK_SWETEST}\" \"\${dest}/rev20\" SYMBOLIC)
  file(GLOB ephe \"${VK_SWE_EPHE_DIR}/*\")
  foreach(f IN LISTS ephe)
    get_filename_component(n \${f} NAME)
    file(CREATE_LINK \${f} \"\${dest}/DE431/\${n}\" SYMBOLIC)
  endforeach()
")
