target_sources(zd_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera3d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/label3d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lights.cpp
  ${CMAKE_CURRENT_LIST_DIR}/material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_shapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/multi_mesh_instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/particles3d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/visual_instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_environment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gl/gl_renderer.cpp
)
