-- A player's battle royale from the main menu: PLAY, the loading screen, the bus, a jump where
-- the bus passes nearest a place, a skydive steered onto that place, a weapon picked up and
-- fired, and leaving through the pause menu for the results. Each stage is snapped into
-- ZD_E2E_SHOTS. Every wait is bounded, by frames while the world loads (its clock stands still)
-- and by the match's clock after; a stage that runs out says which and where the player was.
local shots = os.getenv("ZD_E2E_SHOTS")

local function where(p)
  if not p then return "no player" end
  return string.format("(%.0f, %.0f, %.0f) %s on_bus=%s alive=%s", p.x, p.y, p.z, p.phase,
    tostring(p.on_bus), tostring(p.alive))
end

local function flat_distance(p, x, z)
  return math.sqrt((p.x - x) ^ 2 + (p.z - z) ^ 2)
end

-- Waits a frame at a time until done() holds, for at most `frames` frames.
local function frames_until(what, frames, done)
  for _ = 1, frames do
    if done() then return end
    wait_frames(1)
  end
  error("gave up waiting for " .. what .. " after " .. frames .. " frames", 0)
end

-- Waits a frame at a time until done() holds, for at most `seconds` of the match's clock, and
-- says whether it did; the player must stay alive meanwhile.
local function match_within(what, seconds, done)
  local info = match_info()
  assert(info, "no match while waiting for " .. what)
  local start = info.time
  while not done() do
    info = match_info()
    local p = match_player()
    assert(info and p, "the match ended while waiting for " .. what)
    assert(p.alive, "the player was eliminated while waiting for " .. what .. " at " .. where(p))
    if info.time - start > seconds then return false end
    wait_frames(1)
  end
  return true
end

local function match_until(what, seconds, done)
  if not match_within(what, seconds, done) then
    error(string.format("gave up waiting for %s after %.0f s of play; the player at %s", what, seconds,
      where(match_player())), 0)
  end
end

local function tap(action)
  press_action(action)
  wait_frames(2)
  release_action(action)
end

-- The place the bus passes nearest, among those it reaches after the player may jump and
-- well before its line ends: the place and how far along the line the bus is then.
local function landing_place()
  local bus = match_bus()
  local sx, sz = bus.x - bus.dir_x * bus.s, bus.z - bus.dir_z * bus.s
  local best, best_along, best_off
  for _, place in ipairs(match_places()) do
    local dx, dz = place.x - sx, place.z - sz
    local along = dx * bus.dir_x + dz * bus.dir_z
    local off = math.abs(dx * bus.dir_z - dz * bus.dir_x)
    if along > bus.s + 120 and along < bus.len - 300 and place.y > 2 and (not best or off < best_off) then
      best, best_along, best_off = place, along, off
    end
  end
  assert(best, "the bus passes no place it could drop the player on")
  return best, best_along, best_off
end

-- Walks to (x, z) until within `reach` m or until stop() holds; jumps and sidesteps when a
-- wall or a tree holds the player up.
local function walk_to(what, x, z, reach, stop)
  local last, stuck_since = nil, nil
  press_action("move_forward")
  match_until(what, 40, function()
    local p = match_player()
    if flat_distance(p, x, z) < reach or (stop and stop(p)) then return true end
    match_face(x, z)
    local now = match_info().time
    if last and flat_distance(p, last.x, last.z) < 0.05 then
      stuck_since = stuck_since or now
      if now - stuck_since > 0.6 then
        tap("jump")
        press_action("move_right")
        wait_frames(8)
        release_action("move_right")
        stuck_since = nil
      end
    else
      stuck_since = nil
    end
    last = p
    return false
  end)
  release_action("move_forward")
end

-- PLAY, and the loading screen snapped while the world builds behind it; true when the snap
-- came before the build was done (a snap waits for the screen's fade-in, the build for its
-- workers, so on a fast machine the build can win).
local function play_and_snap_loading()
  assert(current_screen() == "menu", "starts on the menu, not " .. current_screen())
  assert(press_button("PLAY  -  BATTLE ROYALE"), "the menu has no PLAY button for battle royale")
  frames_until("the match screen", 600, function() return current_screen() == "match" end)
  frames_until("the loading bar to move", 600, function()
    local info = match_info()
    return info and (info.load > 0.05 or info.state ~= "loading")
  end)
  snap(shots .. "/loading.png", 1)
  local info = match_info()
  log("loading: " .. info.status .. " (" .. info.state .. ")")
  return info.state == "loading"
end

function run()
  wait_frames(10)
  local tries = 1
  while not play_and_snap_loading() do
    assert(tries < 4, "the world was built before the loading screen was snapped, " .. tries .. " times")
    tries = tries + 1
    go_to("menu")
    wait_frames(5)
  end

  frames_until("the bus", 3000, function() return match_info().state == "bus" end)
  local p = match_player()
  assert(p.on_bus, "the player is not on the bus")
  local place, jump_at, off = landing_place()
  log(string.format("landing place: %s, %.0f m beside the bus line, jump at %.0f m", place.name, off,
    jump_at))
  match_until("the bus to fly its first stretch", 10, function() return match_bus().s > 60 end)
  snap(shots .. "/bus.png")

  -- Jump where the bus passes nearest the place, then dive toward it.
  match_until("the bus to reach the jump point", 40, function() return match_bus().s >= jump_at end)
  tap("jump")
  match_until("the jump", 2, function() return not match_player().on_bus end)
  assert(match_info().state == "play", "jumping did not start play")
  press_action("move_forward")
  match_until("the skydive to get going", 3, function()
    match_face(place.x, place.z)
    return match_player().y < match_bus().y - 30
  end)
  snap(shots .. "/drop.png")
  match_until("the landing", 60, function()
    p = match_player()
    if p.phase == "ground" then return true end
    -- Steer onto the place; over it, fall straight down.
    if flat_distance(p, place.x, place.z) > 15 then
      match_face(place.x, place.z)
      press_action("move_forward")
    else
      release_action("move_forward")
    end
    return false
  end)
  release_action("move_forward")
  p = match_player()
  log("landed at " .. where(p))
  assert(p.y > 0.5, "landed in the sea at " .. where(p))
  assert(flat_distance(p, place.x, place.z) < 80, "landed far from " .. place.name .. " at " .. where(p))

  -- The nearest weapon on the player's floor that it does not carry yet, picked up where its
  -- prompt shows; a bot may take it first, then the next one.
  local before = match_player().slots
  local slot
  for attempt = 1, 3 do
    local weapon = match_nearest_loot("weapon", before, 1.5)
    assert(weapon, "no weapon the player lacks lies on the floor")
    local wanted = "Pick up  " .. weapon.title
    log(string.format("going for the %s %.0f m away", weapon.title,
      flat_distance(match_player(), weapon.x, weapon.z)))
    walk_to("the " .. weapon.title, weapon.x, weapon.z, 0.8, function(q) return q.prompt == wanted end)
    local prompted = match_within("the prompt for the " .. weapon.title, 3, function()
      local nearest = match_nearest_loot("weapon", before, 1.5)
      return match_player().prompt == wanted or not nearest or nearest.x ~= weapon.x or nearest.z ~= weapon.z
    end)
    if prompted and match_player().prompt == wanted then
      tap("interact")
      match_until("the " .. weapon.title .. " in a slot", 3, function()
        for i, id in ipairs(match_player().slots) do
          if id == weapon.id and before[i] ~= id then slot = i end
        end
        return slot ~= nil
      end)
      break
    end
    log("passing over the " .. weapon.title .. " (attempt " .. attempt .. ")")
  end
  assert(slot, "picked up no weapon")

  -- Hold the picked weapon and fire until its magazine shows the shots.
  tap("slot_" .. slot)
  match_until("the weapon in hand", 3, function() return match_player().selected == slot - 1 end)
  local mag = match_player().mag
  log("holding " .. match_player().slots[slot] .. " with " .. mag .. " rounds")
  press_action("fire")
  match_until("a shot", 5, function() return match_player().mag < mag end)
  release_action("fire")
  log("fired: " .. match_player().mag .. " rounds left")
  -- The floating pick-up and hit texts fade before the ground is snapped.
  local fired_at = match_info().time
  match_until("the texts to fade", 3, function() return match_info().time - fired_at > 1.5 end)
  snap(shots .. "/ground.png")

  -- Leave through the pause menu.
  tap("pause")
  frames_until("the pause menu", 120, function() return press_button("Leave match") end)
  frames_until("the results", 600, function() return current_screen() == "results" end)
  snap(shots .. "/results.png")
  log("MATCH done")
  quit(0)
end
