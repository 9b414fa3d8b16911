/*
 * Holds one process-wide PlatformInfo, all flags false until fake_platform overwrites it.
 */
#include "engine/os/platform.h"

namespace zd::os {
namespace {
PlatformInfo& info() {
    static PlatformInfo p{};  // desktop Linux
    return p;
}
}  // namespace

const PlatformInfo& platform() { return info(); }
void fake_platform(const PlatformInfo& p) { info() = p; }

}  // namespace zd::os
