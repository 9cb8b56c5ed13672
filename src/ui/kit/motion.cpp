/*
 * Holds one process-wide flag, off until set; changing it notifies nobody.
 */
#include "ui/kit/motion.h"

namespace bodro::kit {

namespace {
bool g_reduced = false;
}  // namespace

void set_reduced_motion(bool reduced) { g_reduced = reduced; }

bool reduced_motion() { return g_reduced; }

}  // namespace bodro::kit
