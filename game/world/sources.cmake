target_sources(zd_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/match.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terrain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terrain_build.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_data.cpp
)
