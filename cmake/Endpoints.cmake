# vokra_endpoints_library(NAME BASE GOOGLE_API GOOGLE_FREE DEEPL_FREE DEEPL_PRO) makes an object
# library that defines the built-in endpoints with these values.
function(vokra_endpoints_library name base google_api google_free deepl_free deepl_pro)
  set(ENDPOINT_BASE_URL "${base}")
  set(ENDPOINT_GOOGLE_API_URL "${google_api}")
  set(ENDPOINT_GOOGLE_FREE_URL "${google_free}")
  set(ENDPOINT_DEEPL_FREE_URL "${deepl_free}")
  set(ENDPOINT_DEEPL_PRO_URL "${deepl_pro}")
  set(source ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/src/core/endpoints.cpp.in ${source} @ONLY)
  # Object files join the executable directly, so link order cannot lose them.
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PUBLIC vokra_core)
endfunction()
