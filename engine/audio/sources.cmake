target_sources(zd_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/null_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/openal_backend.cpp
)
