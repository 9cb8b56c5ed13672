#pragma once
// The player's "Меньше анимации": when on, the kit's fades and the press shrink are left out, and
// screens leave out their own animations (the splash), changing at once instead.
namespace bodro::kit {

void set_reduced_motion(bool reduced);
bool reduced_motion();

}  // namespace bodro::kit
