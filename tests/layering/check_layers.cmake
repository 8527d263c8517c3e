# Fails on an include that points up a layer or across to a sibling:
#   text <- automation <- platform <- page, browser <- app
# page and browser never include each other; examples and the driver use the page library
# and the browser layer, never the spider.
# cmake -DROOT=<source tree> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
set(layers text automation platform page browser app examples driver)
set(allowed_text text)
set(allowed_automation text automation)
set(allowed_platform text automation platform)
set(allowed_page text automation platform page)
set(allowed_browser text automation platform browser)
set(allowed_app text automation platform page browser app)
set(allowed_examples text automation platform page browser)
set(allowed_driver text automation platform page browser driver)

set(faults "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" path "${line}")
      string(REGEX MATCH "^[^/]+" top "${path}")
      if(NOT path MATCHES "/" OR NOT top IN_LIST layers)
        continue()  # a file beside it, a generated header or a system one
      endif()
      if(NOT top IN_LIST allowed_${layer})
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(APPEND faults "  ${shown} includes \"${path}\" (${layer} may include: ${allowed_${layer}})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes against the layers:\n${faults}")
endif()
message(STATUS "every include points down a layer or within one")
