target_sources(zd_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/character_stage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customize_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glyphs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_card.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/results_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/results_view.cpp
)
