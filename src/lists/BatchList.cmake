# The batch list model, its view and its editor.
add_library(quillora_batch_list STATIC
    ${CMAKE_CURRENT_LIST_DIR}/BatchListEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BatchListModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BatchListStarBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BatchListView.cpp
)
target_include_directories(quillora_batch_list PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quillora_batch_list PUBLIC quillora_lists)
