-- After a restart: the name, the chosen key and the claims are still there.
local function press(text)
  assert(press_button(text), "no button " .. text .. " on " .. current_screen())
  wait_frames(3)
end

function run()
  wait_frames(10)
  local p = profile()
  assert(p.settings.player_name == "PlayerWalker", "name after restart: " .. tostring(p.settings.player_name))
  assert(p.settings.keys.jump == "K", "jump's key after restart")
  assert(p.progress.claimed_tiers[1] == 1, "tier 1 still claimed")
  press("SETTINGS")
  press("Controls reference")
  press("Jump:  K")
  assert(press_key("Escape"), "Escape is a key")
  wait_frames(3)
  press("PLAY")
  press("PLAY  -  CAPTURE THE FLAG")
  wait_seconds(1.0)
  assert(current_screen() == "match", "the saved mode plays")
  log("RESTART done")
  quit(0)
end
