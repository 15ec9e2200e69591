# Ships the built site (included by this folder's CMakeLists.txt after the
# players' build and the copied files are defined):
#  - the page's scripts, bundled and minified by esbuild (bundle_page.mjs,
#    from the locked npm packages): app.js with every module it imports,
#    and install.js; and the players' glue, minified after each link;
#  - the wasm optimised for size once more after each link, which takes out
#    about 0.2 KB (gzipped) that Emscripten's own passes leave;
#  - the test build: the same game with the script engine and the test hook,
#    in ${FT_WEB_SITE_DIR}/test, which only a page opened with ?test loads;
#  - the icons, the manifest, the policy in the page and the service worker
#    (ship_site.mjs), written once everything else is in the folder.

find_program(FT_NODE node REQUIRED)
find_program(FT_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(FT_WASM_OPT wasm-opt REQUIRED)

# The test build is the players' build plus the hook, with the same options
# but one: its memory grows, for a whole script run in the page may keep far
# more than a game does (each `dump` of a long script until it ends), as the
# command-line runner's memory does. The players' build keeps its fixed size.
get_target_property(ft_web_sources fruit-trails-web SOURCES)
get_target_property(ft_web_libraries fruit-trails-web LINK_LIBRARIES)
get_target_property(ft_web_compile_options fruit-trails-web COMPILE_OPTIONS)
get_target_property(ft_web_link_options fruit-trails-web LINK_OPTIONS)
list(FIND ft_web_link_options -sALLOW_MEMORY_GROWTH=0 ft_web_fixed_memory)
if(ft_web_fixed_memory EQUAL -1)
  message(FATAL_ERROR "the players' build no longer names its fixed memory; the test build cannot grow its own")
endif()
list(REMOVE_AT ft_web_link_options ${ft_web_fixed_memory})
list(INSERT ft_web_link_options ${ft_web_fixed_memory} -sALLOW_MEMORY_GROWTH=1)
get_target_property(ft_web_link_depends fruit-trails-web LINK_DEPENDS)
add_executable(fruit-trails-test ${ft_web_sources} test_hook.cpp)
target_link_libraries(fruit-trails-test PRIVATE ${ft_web_libraries} ft_script)
target_compile_options(fruit-trails-test PRIVATE ${ft_web_compile_options})
target_link_options(fruit-trails-test PRIVATE ${ft_web_link_options})
set_target_properties(fruit-trails-test PROPERTIES
  OUTPUT_NAME fruit-trails-test
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${FT_WEB_SITE_DIR}/test
  LINK_DEPENDS "${ft_web_link_depends}")

add_custom_command(TARGET fruit-trails-web POST_BUILD
                   COMMAND ${FT_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/bundle_page.mjs
                           --glue $<TARGET_FILE:fruit-trails-web>
                   COMMAND ${FT_WASM_OPT} -Oz $<TARGET_FILE_DIR:fruit-trails-web>/fruit-trails.wasm
                           -o $<TARGET_FILE_DIR:fruit-trails-web>/fruit-trails.wasm
                   COMMENT "Minifying the game's glue and its wasm"
                   VERBATIM)
add_custom_command(TARGET fruit-trails-test POST_BUILD
                   COMMAND ${FT_WASM_OPT} -Oz $<TARGET_FILE_DIR:fruit-trails-test>/fruit-trails-test.wasm
                           -o $<TARGET_FILE_DIR:fruit-trails-test>/fruit-trails-test.wasm
                   VERBATIM)
add_custom_command(OUTPUT ${FT_WEB_SITE_DIR}/app.js ${FT_WEB_SITE_DIR}/install.js
                   COMMAND ${FT_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/bundle_page.mjs
                           ${CMAKE_CURRENT_SOURCE_DIR}/www ${FT_WEB_SITE_DIR}
                   DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bundle_page.mjs ${ft_web_scripts}
                           ${PROJECT_SOURCE_DIR}/package-lock.json
                   COMMENT "Bundling the page's scripts"
                   VERBATIM)
add_custom_target(fruit-trails-scripts ALL DEPENDS ${FT_WEB_SITE_DIR}/app.js ${FT_WEB_SITE_DIR}/install.js)

add_custom_command(OUTPUT ${FT_WEB_SITE_DIR}/test/hook.js
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/test_hook/hook.js
                           ${FT_WEB_SITE_DIR}/test/hook.js
                   DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_hook/hook.js)

# Runs on every build: it is quick, and the cache name must follow any file
# that changed.
add_custom_target(fruit-trails-shipped ALL
  COMMAND ${FT_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/ship_site.mjs ${FT_WEB_SITE_DIR}
  DEPENDS ${FT_WEB_SITE_DIR}/test/hook.js
  COMMENT "Shipping the web game: icons, manifest, policy, offline worker"
  VERBATIM)
add_dependencies(fruit-trails-shipped fruit-trails-site fruit-trails-scripts fruit-trails-test)
