#include "ui/app/font_config_warmup.h"

#include <dlfcn.h>

namespace bodro {

FontConfigWarmup::FontConfigWarmup() {
    // Looked up, not linked: the game asks Qt for fonts and never calls fontconfig itself.
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (init) worker_ = std::thread([init] { init(); });
}

void FontConfigWarmup::wait() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace bodro
