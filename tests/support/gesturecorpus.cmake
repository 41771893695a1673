# The labelled gesture corpus, shared by the recogniser tests and the gesture benchmark.
include_guard(GLOBAL)
add_library(orvane_gesture_corpus STATIC ${CMAKE_CURRENT_LIST_DIR}/gesturecorpus.cpp)
target_include_directories(orvane_gesture_corpus PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orvane_gesture_corpus PUBLIC orvane_editor)
