target_sources(zd_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_event.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pads.cpp
)
