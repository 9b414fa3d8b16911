target_sources(zd_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp
)
