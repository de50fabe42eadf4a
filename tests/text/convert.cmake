vokra_test(convert_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/convert_test.cpp LIBS vokra_convert vokra_engine_fakes)
