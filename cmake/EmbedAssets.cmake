# Builds the web interface with npm and embeds the result as a generated C++ table (library velka_ui_assets).
#
# The interface is rebuilt when any of its sources, its package files or its build configuration change;
# the table is regenerated from the built folder by tools/embed. With VELKA_BUILD_UI off the table embeds
# whatever VELKA_UI_DIST names (empty by default), so the native side still builds without node.

set(VELKA_UI_DIST "${CMAKE_BINARY_DIR}/ui-dist" CACHE PATH "Folder of the built interface that is embedded")

pkg_check_modules(BROTLI_ENC REQUIRED IMPORTED_TARGET libbrotlienc)

add_executable(velka_embed_assets ${PROJECT_SOURCE_DIR}/tools/embed/embed_assets.cpp)
target_compile_features(velka_embed_assets PRIVATE cxx_std_20)
target_link_libraries(velka_embed_assets PRIVATE PkgConfig::BROTLI_ENC velka_warnings)
set_target_properties(velka_embed_assets PROPERTIES OUTPUT_NAME velka-embed-assets)

set(_ui_root ${PROJECT_SOURCE_DIR}/ui)
set(_ui_stamp ${CMAKE_BINARY_DIR}/ui-build.stamp)

if(VELKA_BUILD_UI)
  find_program(NPM_EXECUTABLE npm REQUIRED)
  file(GLOB_RECURSE _ui_sources CONFIGURE_DEPENDS
    ${_ui_root}/launcher/* ${_ui_root}/shared/* ${_ui_root}/assets/*)
  list(FILTER _ui_sources EXCLUDE REGEX "\\.test\\.tsx?$")
  add_custom_command(
    OUTPUT ${_ui_stamp}
    COMMAND ${CMAKE_COMMAND} -E env VELKA_UI_OUT=${VELKA_UI_DIST} ${NPM_EXECUTABLE} run --silent build
    COMMAND ${CMAKE_COMMAND} -E touch ${_ui_stamp}
    WORKING_DIRECTORY ${_ui_root}
    DEPENDS ${_ui_sources} ${_ui_root}/package.json ${_ui_root}/package-lock.json ${_ui_root}/vite.config.ts
            ${_ui_root}/index.html ${_ui_root}/tsconfig.json
    COMMENT "Building the web interface"
    VERBATIM)
else()
  add_custom_command(
    OUTPUT ${_ui_stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELKA_UI_DIST}
    COMMAND ${CMAKE_COMMAND} -E touch ${_ui_stamp}
    VERBATIM)
endif()

set(_assets_cpp ${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp)
add_custom_command(
  OUTPUT ${_assets_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND velka_embed_assets ${VELKA_UI_DIST} ${_assets_cpp}
  DEPENDS ${_ui_stamp} velka_embed_assets
  COMMENT "Embedding the web interface"
  VERBATIM)

add_library(velka_ui_assets STATIC ${_assets_cpp})
target_link_libraries(velka_ui_assets PUBLIC velka_core PRIVATE velka_warnings)
