target_sources(zd_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/kit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/results_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/results_view.cpp
)
