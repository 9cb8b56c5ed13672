#pragma once
#include <memory>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/services.h"

namespace bodro::test {

// Services on a throw-away data directory, with helpers to write and read its files by hand.
class SaveDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
        restart();
    }

    // A fresh set of services, as after closing and reopening the game: no game in memory.
    void restart() {
        services_.reset();
        services_ = std::make_unique<Services>();
    }

    GameState& game() { return services_->game; }
    EconomyManager& econ() { return services_->economy; }
    SaveManager& saver() { return services_->save; }

    QString path(const char* name = "save.json") const { return dir_.filePath(name); }

    void write_file(const QString& file_path, const QByteArray& bytes) {
        QFile file(file_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray read_file(const QString& file_path) const {
        QFile file(file_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    std::unique_ptr<Services> services_;
};

}  // namespace bodro::test
