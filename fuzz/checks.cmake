# The checks the fuzz targets run, shared by the libFuzzer build (fuzz/) and the suite (tests/).
if(NOT TARGET vx_fuzz_checks)
  file(GLOB vx_fuzz_check_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/checks/*.cpp)
  add_library(vx_fuzz_checks STATIC ${vx_fuzz_check_srcs})
  target_include_directories(vx_fuzz_checks PUBLIC ${CMAKE_SOURCE_DIR}/fuzz)
  target_link_libraries(vx_fuzz_checks PUBLIC vx_app)
  target_compile_definitions(vx_fuzz_checks PRIVATE VX_FUZZ_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
endif()
