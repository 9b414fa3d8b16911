target_sources(zd_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/build_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/built_piece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/destructible.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loot_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loot_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loot_pickup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_automation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_bounty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_build.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_flow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_leave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_loading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_pause.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_queries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_roster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_settle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mesh_util.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pois.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pois_layouts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/props.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terrain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terrain_build.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terrain_surfaces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tree_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wood.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_placement.cpp
)
# The water surface shader, found beside the working folder or else in the source tree.
target_compile_definitions(zd_game PRIVATE ZD_SHADERS_DIR="${CMAKE_SOURCE_DIR}/shaders")
