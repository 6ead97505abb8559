# The browser build (emcmake cmake -DVX_WEB_DEPS=<prefix>): the same sources and the same libraries,
# built for the browser from Debian's sources by scripts/web_deps into one prefix. This gives them the
# target names the native build finds with find_package, so nothing below knows which build it is.
if(NOT VX_WEB_DEPS)
  message(FATAL_ERROR "The browser build needs -DVX_WEB_DEPS=<prefix> (scripts/web_deps prints it)")
endif()
set(VX_TESTS OFF CACHE BOOL "" FORCE)
set(VX_BENCH OFF CACHE BOOL "" FORCE)

# The browser's C++ library keeps coroutines under std::experimental: a small header brings them into std.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# One place the game throws and catches (a tip given the wrong kind of parameter); everything else aborts.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -Wno-overloaded-virtual)
add_link_options(-fexceptions)

# The compiler's own system folders hold an older SDL's headers; ours must come first, so the libraries'
# folders are ordinary include folders, searched before the system's.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

function(vx_web_lib target file)
  if(NOT EXISTS ${VX_WEB_DEPS}/lib/${file})
    message(FATAL_ERROR "${VX_WEB_DEPS}/lib/${file} is missing: run scripts/web_deps")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${VX_WEB_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${VX_WEB_DEPS}/include;${VX_WEB_DEPS}/include/SDL2")
  target_link_libraries(${target} INTERFACE ${ARGN})
endfunction()

vx_web_lib(SDL2::SDL2 libSDL2.a)
vx_web_lib(vx_web_freetype libfreetype.a)
vx_web_lib(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 vx_web_freetype)
vx_web_lib(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
vx_web_lib(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
vx_web_lib(SQLite::SQLite3 libsqlite3.a)
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${VX_WEB_DEPS}/include
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)

# The font is the system's DejaVu Sans, packed with the tables into the game's data package.
find_file(VX_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_file(VX_FONT_BOLD_FILE DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED
          NO_CMAKE_FIND_ROOT_PATH)

# The page's side of the game: how the browser build links, and what it hands the page.
function(vx_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    # SDL's browser audio calls these page functions from its own scripts (a file: their names start with $).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_page_functions.json
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS','UTF8ToString','addRunDependency','removeRunDependency']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${VX_FONT_FILE}@/DejaVuSans.ttf"
    "SHELL:--preload-file ${VX_FONT_BOLD_FILE}@/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/data/planes.csv)
endfunction()

# The crowded battle's frames in the browser, for the browser test's figure (not part of the game).
function(vx_web_battle_frames)
  add_executable(vx_battle_frames ${CMAKE_SOURCE_DIR}/bench/web_battle_frames.cpp)
  target_include_directories(vx_battle_frames PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(vx_battle_frames PRIVATE vx_game vx_engine_sdl)
  vx_web_executable(vx_battle_frames)
  # Its battle reads the tables where a test session looks for them.
  target_link_options(vx_battle_frames PRIVATE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@${CMAKE_SOURCE_DIR}/data")
endfunction()
