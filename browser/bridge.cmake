# The DOM bridge: the live page of a WebKitWebView as late-bound automation objects.
# Its page script is kept in JavaScript files and embedded into a generated header.
set(bridgeScriptHeader ${CMAKE_CURRENT_BINARY_DIR}/bridge_scripts.h)
add_custom_command(
  OUTPUT ${bridgeScriptHeader}
  COMMAND ${CMAKE_COMMAND} -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/bridge_script.js
          -DREQUEST=${CMAKE_CURRENT_LIST_DIR}/bridge_request.js -DOUTPUT=${bridgeScriptHeader}
          -P ${CMAKE_CURRENT_LIST_DIR}/bridge_embed.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/bridge_script.js ${CMAKE_CURRENT_LIST_DIR}/bridge_request.js
          ${CMAKE_CURRENT_LIST_DIR}/bridge_embed.cmake
  COMMENT "Embedding the DOM bridge's page script")

add_library(vesperin_bridge STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dom_bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bounded_wait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge_channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge_page_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge_wire.cpp
  ${bridgeScriptHeader}
)
target_include_directories(vesperin_bridge PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(vesperin_bridge PUBLIC vesperin_automation vesperin_text PkgConfig::WEBKIT PkgConfig::GTK3)
