-- Types a name into the settings page's text entry and starts a match with the play page's
-- button, as a player would.
function run()
    wait_frames(10)
    assert(current_screen() == "menu", "the program starts on the menu")
    assert(press_button("SETTINGS"), "the menu has a settings page")
    wait_frames(2)
    assert(type_text("  Zed", "Player name"), "the menu has a name entry")
    assert(type_text("!"), "typing goes on into the focused entry")
    local name = profile().settings.player_name
    assert(name == "Player  Zed!", "stored name: " .. tostring(name))
    snap(os.getenv("ZD_E2E_SHOT"), 2)
    assert(press_button("Save & close"), "the settings page closes")
    wait_frames(2)
    assert(press_button("PLAY  -  BATTLE ROYALE"), "the play page has a PLAY button")
    wait_seconds(1.0)
    assert(current_screen() == "match", "PLAY opens the match, not " .. current_screen())
    assert(not type_text("x"), "nothing to type into now")
    log("E2E done")
    quit(0)
end
