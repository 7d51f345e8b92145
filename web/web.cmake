# The browser build's libraries: everything comes from the prefix scripts/web/libs.sh builds from Debian's
# source packages (CMAKE_PREFIX_PATH points there). Included by the top-level CMakeLists under EMSCRIPTEN.
find_package(SDL2 CONFIG REQUIRED)
# SDL2_image's config asks for libpng even though its stb back end needs none.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
# freetype reads the WOFF2 font through brotli, which its imported target does not carry.
find_library(SKARVEL_BROTLIDEC brotlidec REQUIRED)
find_library(SKARVEL_BROTLICOMMON brotlicommon REQUIRED)

# Exceptions are off by default in emscripten, and the JSON library throws on bad input.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(skarvel_web_libs INTERFACE)
target_link_libraries(skarvel_web_libs INTERFACE SDL2::SDL2-static SDL2_image::SDL2_image-static
  SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static ${SKARVEL_BROTLIDEC} ${SKARVEL_BROTLICOMMON})

set(SKARVEL_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Turns the game's executable into the page's code: index.js, index.wasm and index.data (the assets, less the
# page's own icons). The page itself (web/index.html, web/loader.js) goes into the publish folder beside them.
function(skarvel_web_page target assets_dir)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".js")
  # A list of JS library names starting with '$' has to come from a file: CMake doubles the '$' on the link line.
  set(funcs "${CMAKE_BINARY_DIR}/web_js_funcs.json")
  file(WRITE "${funcs}" "[\"$autoResumeAudioContext\",\"$dynCall\"]")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}
    "-sEXPORTED_RUNTIME_METHODS=[ccall,FS]" -lidbfs.js
    --pre-js "${SKARVEL_WEB_DIR}/pre.js" --js-library "${SKARVEL_WEB_DIR}/library.js"
    --preload-file "${assets_dir}@/assets" "--exclude-file=${assets_dir}/web_icon_*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${SKARVEL_WEB_DIR}/pre.js;${SKARVEL_WEB_DIR}/library.js")
  # The leaderboard's setting file beside the page, so a page on any static server finds it (empty: none).
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
    "${SKARVEL_WEB_DIR}/leaderboard_server.txt" "$<TARGET_FILE_DIR:${target}>/leaderboard_server.txt")
endfunction()

set(SKARVEL_HOST_ASSETS "" CACHE PATH "The assets folder of a host build (its generator draws them)")
if(NOT IS_DIRECTORY "${SKARVEL_HOST_ASSETS}")
  message(FATAL_ERROR "SKARVEL_HOST_ASSETS must name the host build's assets folder (make web sets it)")
endif()
set(SKARVEL_ASSETS_DIR "${SKARVEL_HOST_ASSETS}")
