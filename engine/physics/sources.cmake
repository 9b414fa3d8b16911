target_sources(zd_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capsule_cast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/height_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ray_shapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world.cpp
)
