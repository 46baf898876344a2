# Number reading and two-decimal output: a small library of their own on Qt
# Core alone, linked by the program and by the fuzz build.
add_library(ouvrix_numbers STATIC ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp)
target_include_directories(ouvrix_numbers PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(ouvrix_numbers PUBLIC Qt6::Core)
