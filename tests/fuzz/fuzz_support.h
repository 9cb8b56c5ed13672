#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/rng.h"
#include "services/data_dir.h"

namespace bodro::fuzz {

// One application object and one private data directory for the whole process; each input
// rewrites the file it is fed through, so nothing of a previous input survives but that file.
struct Process {
    int argc = 1;
    char name[16] = "bodro-fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;

    Process() {
        if (!dir.isValid()) std::abort();
        set_data_dir(dir.path());
    }
};

inline Process& process() {
    static Process p;  // removed with its directory when the run ends
    return p;
}

// Replaces the data directory's file with the input's bytes and removes what the last input
// left behind (a kept-aside broken save, the other file).
inline void write_input(const char* file_name, const std::uint8_t* data, std::size_t size) {
    QDir dir(process().dir.path());
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        dir.remove(entry);
    QFile file(dir.filePath(QString::fromLatin1(file_name)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    file.close();
    // Same draws for the same input, so a crash found once replays.
    shared_rng().seed(size);
}

}  // namespace bodro::fuzz
