target_sources(zd_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/lua_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pattern_budget.cpp
)
