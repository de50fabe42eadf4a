# text tests
vokra_test(text_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/segments_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lines_test.cpp
  LIBS vokra_text nlohmann_json::nlohmann_json)
