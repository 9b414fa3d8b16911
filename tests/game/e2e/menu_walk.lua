-- A player's walk through every page of the main menu, in two runs of the game.
-- ZD_WALK_PART=walk: claims a quest and a season tier, adds to the player's name, chooses a key,
-- looks at the reset dialog, picks a mode and plays; each page is snapped into ZD_E2E_SHOTS.
-- ZD_WALK_PART=restart: the name, the chosen key, the claims and the mode are still there.
local shots = os.getenv("ZD_E2E_SHOTS")

local function press(text)
  assert(press_button(text), "no button " .. text .. " on " .. current_screen())
  wait_frames(3)
end

local function walk()
  wait_frames(10)
  assert(current_screen() == "menu", "starts on the menu")
  snap(shots .. "/play.png")

  press("QUESTS")
  snap(shots .. "/quests.png")
  local before = profile().tokens
  press("Claim")
  assert(profile().tokens == before + 100, "the done quest paid its 100 tokens")
  assert(profile().progress.quests_claimed.matches3, "the quest is marked claimed")

  press("SEASON")
  snap(shots .. "/season.png")
  before = profile().tokens
  press("Claim")
  assert(profile().tokens == before + 115, "tier 1 paid its 115 tokens")
  assert(profile().progress.claimed_tiers[1] == 1, "tier 1 is claimed")

  press("SETTINGS")
  assert(type_text("Walker", "Player name"), "the settings page has the name entry")
  snap(shots .. "/settings.png")
  press("Reset all progress...")
  snap(shots .. "/reset.png")
  press("Cancel")
  press("Controls reference")
  snap(shots .. "/controls.png")
  press("Jump:  Space")
  assert(press_key("K"), "K is a key")
  wait_frames(5)
  assert(profile().settings.keys.jump == "K", "jump is on K now")

  press("PLAY")
  press("Capture the Flag")
  press("SETTINGS")
  press("Save & close")
  assert(profile().settings.player_name == "PlayerWalker", "the name is stored")
  assert(profile().settings.mode == "ctf", "the picked mode is stored")
  press("PLAY  -  CAPTURE THE FLAG")
  wait_seconds(1.0)
  assert(current_screen() == "match", "PLAY opened the match, not " .. current_screen())
  log("WALK done")
  quit(0)
end

local function restart()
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

function run()
  if os.getenv("ZD_WALK_PART") == "restart" then restart() else walk() end
end
