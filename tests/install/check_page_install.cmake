# Installs the build into a scratch prefix, checks the reference, the driver and the headers
# are there, and builds an outside program against the page library there, once through pkg-config and once through find_package; each must print the
# table's size and an operation's result.
# cmake -DBUILD=<build dir> -DPREFIX=<scratch dir> -DCONSUMER=<consumer source dir> -DCXX=<compiler> -P ...
file(REMOVE_RECURSE "${PREFIX}")
set(expected "127 FF0000 browser")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}\n${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_output program how)
  run("${how} program" "${program}")
  string(STRIP "${output}" output)
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR "the program built with ${how} printed '${output}', not '${expected}'")
  endif()
endfunction()

run("cmake --install" "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}/usr")
file(GLOB_RECURSE pcFiles "${PREFIX}/usr/*/vesperin-page.pc")
list(LENGTH pcFiles found)
if(NOT found EQUAL 1)
  message(FATAL_ERROR "vesperin-page.pc installed ${found} times")
endif()
get_filename_component(pcDir "${pcFiles}" DIRECTORY)
# The reference lies beside the help page; the driver beside the program.
foreach(path share/vesperin/page-operations.html share/vesperin/help.html bin/vesperin-page
             include/vesperin/page/page_automation.h include/vesperin/browser/page_view.h)
  if(NOT EXISTS "${PREFIX}/usr/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# pkg-config: one line of flags.
set(ENV{PKG_CONFIG_PATH} "${pcDir}")
run("pkg-config" pkg-config --cflags --libs vesperin-page)
separate_arguments(flags UNIX_COMMAND "${output}")
run("building with pkg-config" "${CXX}" "${CONSUMER}/consumer.cpp" -o "${PREFIX}/consumer-pc" ${flags})
expect_output("${PREFIX}/consumer-pc" pkg-config)

# find_package: one imported target.
run("configuring with find_package" "${CMAKE_COMMAND}" -S "${CONSUMER}" -B "${PREFIX}/consumer-build"
    "-DCMAKE_PREFIX_PATH=${PREFIX}/usr" "-DCMAKE_CXX_COMPILER=${CXX}")
run("building with find_package" "${CMAKE_COMMAND}" --build "${PREFIX}/consumer-build")
expect_output("${PREFIX}/consumer-build/consumer" find_package)

file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "an outside program builds against the installed page library with pkg-config and find_package")
