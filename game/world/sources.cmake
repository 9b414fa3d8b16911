target_sources(zd_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/match.cpp
)
