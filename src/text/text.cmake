# vokra_text target: line extraction and segmentation, pure functions over text and the DOM.
add_library(vokra_text STATIC
  ${CMAKE_CURRENT_LIST_DIR}/english.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_content.cpp
  ${CMAKE_CURRENT_LIST_DIR}/segments.cpp
)
target_link_libraries(vokra_text
  PUBLIC vokra_core vokra_site
  PRIVATE ICU::uc)
