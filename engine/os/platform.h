#pragma once
// Platform queries answer for the platform the game was built for. Tests may fake them.
namespace zd::os {

struct PlatformInfo {
    bool android = false;
    bool ios = false;
    bool browser = false;          // a browser build
    bool browser_on_mobile = false;  // a browser build running on Android or iOS
};

const PlatformInfo& platform();
inline bool is_mobile() { return platform().android || platform().ios; }
// Replaces the answers (tests only).
void fake_platform(const PlatformInfo& info);

}  // namespace zd::os
