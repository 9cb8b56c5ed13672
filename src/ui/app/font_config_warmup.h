#pragma once
#include <thread>

namespace bodro {

// Reads the system's font configuration (fontconfig's FcInit: its files and the cache of every
// installed font, a few milliseconds) on a worker while the application starts, so the first text
// of the first screen finds it read. Qt loads fontconfig for its font database; where it is not in
// the process, this does nothing.
class FontConfigWarmup {
public:
    FontConfigWarmup();
    ~FontConfigWarmup() { wait(); }
    FontConfigWarmup(const FontConfigWarmup&) = delete;
    FontConfigWarmup& operator=(const FontConfigWarmup&) = delete;

    // Returns once the configuration is read. Called before the first font is asked for: a font
    // asked for meanwhile would make fontconfig read it a second time.
    void wait();

private:
    std::thread worker_;
};

}  // namespace bodro
