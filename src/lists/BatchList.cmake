# The batch list model and its editor (included from CMakeLists.txt).
add_library(quillora_batch_list INTERFACE)
