target_sources(zd_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/accessory_back.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accessory_head.cpp
  ${CMAKE_CURRENT_LIST_DIR}/char_anim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/intents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/char_anim_base.cpp
  ${CMAKE_CURRENT_LIST_DIR}/char_anim_clips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/char_anim_emotes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/char_anim_weapon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_dress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_look.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_motion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_rig.cpp
)
