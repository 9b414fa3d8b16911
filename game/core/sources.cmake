target_sources(zd_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/automation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/credential_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sfx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sfx_recipes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sfx_synth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soccer_db.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tech_db.cpp
)
