#pragma once
#include <memory>
#include <vector>

#include <QObject>
#include <QTemporaryDir>

#include "services/data_dir.h"

namespace bodro::test {

// Records every emission of a signal; zero-argument signals record a 0 each time.
template <typename T, typename Sender, typename... Args>
std::shared_ptr<std::vector<T>> record(Sender* sender, void (Sender::*signal)(Args...)) {
    auto log = std::make_shared<std::vector<T>>();
    QObject::connect(sender, signal, [log](Args... args) { log->emplace_back(args...); });
    return log;
}

// Every test gets its own data directory, so no settings file of another test leaks in.
struct FreshDataDir {
    QTemporaryDir dir;
    FreshDataDir() { set_data_dir(dir.path()); }
};

}  // namespace bodro::test
