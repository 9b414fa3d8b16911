target_sources(zd_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/aim_math.cpp
  ${CMAKE_CURRENT_LIST_DIR}/beam_weapons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bow_weapon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/consumable_weapon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/damage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gun_cycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gun_tuning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gun_weapon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_build.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_shapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pickaxe_weapon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/projectile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weapon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weapon_factory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weapon_models.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weapon_recipes.cpp
)
