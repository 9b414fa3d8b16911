target_sources(zd_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/kit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu.cpp
)
