# vokra_convert target: rows from lines, segments and the translator. Outside vokra_text, which
# the translator itself needs for the abbreviations.
add_library(vokra_convert STATIC ${CMAKE_CURRENT_LIST_DIR}/convert.cpp)
target_link_libraries(vokra_convert PUBLIC vokra_text vokra_translate)
