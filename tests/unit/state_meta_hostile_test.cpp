// Hostile settings files: each key in turn given a wrong type, a null, a huge number or a deeply
// nested list, and files that are no settings at all. The game must start with the default for
// what it cannot read, play a day, and leave the file alone until the player changes a setting.
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/econ.h"
#include "services/data_dir.h"
#include "services/services.h"

using namespace bodro;

namespace {

constexpr int DEEP = 100000;

std::string deep_lists(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

const char* const HOSTILE_VALUES[] = {
    "null", "\"да\"", "[true]", "{\"a\": true}", "0", "-1", "1e308", "-1e308",
    "10000000000000000000", "-10000000000000000000",
};

// A settings file unlike the defaults in every key, so a key read wrongly shows.
const char* const GOOD_META = R"({"dark_theme": false, "sound_enabled": false, "ui_scale": 1.2,
    "onboarding_done": true, "difficulty": 2, "hints_seen": {"map": true}})";

class MetaHostile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
    }

    QString meta_path() const { return dir_.filePath("meta.json"); }
    void write_meta(const QByteArray& bytes) {
        QFile file(meta_path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray read_meta() const {
        QFile file(meta_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts the services on the file as it is, plays a day, and checks the settings are usable
    // and the file untouched.
    std::unique_ptr<Services> start_and_play(const QByteArray& bytes) {
        // A loaded game brings its own settings; these cases are about the file alone.
        QFile::remove(dir_.filePath("save.json"));
        auto services = std::make_unique<Services>();
        GameState& g = services->game;
        EXPECT_TRUE(std::isfinite(g.ui_scale));
        EXPECT_GE(g.ui_scale, 0.5);
        EXPECT_LE(g.ui_scale, 2.0);
        for (double factor : {g.difficulty_demand(), g.difficulty_cost(), g.difficulty_start_money()})
            EXPECT_TRUE(std::isfinite(factor) && factor > 0.0);

        g.ensure_loaded();
        EXPECT_TRUE(g.has_game());
        for (int i = 0; i < Econ::SLOT_COUNT; ++i) services->economy.advance_slot();
        services->save.save_game();
        EXPECT_TRUE(std::isfinite(g.money));
        EXPECT_EQ(read_meta(), bytes) << "the settings file is written only when a setting changes";
        return services;
    }

    QTemporaryDir dir_;
};

TEST_F(MetaHostile, EachKeyWithAHostileValueFallsBackAloneAndTheFileIsKept) {
    const Json good = Json::parse(GOOD_META);
    std::vector<std::string> keys;
    for (const auto& item : good.items()) keys.push_back(item.key());
    keys.push_back("hints_seen/map");

    int tried = 0;
    for (const std::string& key : keys) {
        std::vector<std::string> values(std::begin(HOSTILE_VALUES), std::end(HOSTILE_VALUES));
        // Nested, but within what a stored file may hold.
        values.push_back(deep_lists(JsonRead::MAX_DEPTH - 2));
        for (const std::string& value : values) {
            SCOPED_TRACE(key + " = " + value.substr(0, 24));
            Json meta = good;
            meta[Json::json_pointer("/" + key)] = "@@hostile@@";
            std::string text = meta.dump();
            text.replace(text.find("\"@@hostile@@\""), 13, value);
            const QByteArray bytes = QByteArray::fromStdString(text);
            write_meta(bytes);
            ++tried;

            const auto services = start_and_play(bytes);
            const GameState& g = services->game;
            // The other keys keep their stored values.
            // The spoilt key has its default (or, for a number, its clamped reading); the others keep
            // their stored values.
            EXPECT_EQ(g.dark_theme, key == "dark_theme");
            EXPECT_EQ(g.sound_enabled, key == "sound_enabled");
            EXPECT_EQ(g.onboarding_done, key != "onboarding_done");
            EXPECT_DOUBLE_EQ(g.ui_scale, key == "ui_scale" ? 1.0 : 1.2);
            if (key != "difficulty") {
                EXPECT_EQ(g.difficulty, 2);
            }
            EXPECT_EQ(g.hint_seen("map"), key != "hints_seen" && key != "hints_seen/map");
        }
    }
    std::printf("[ hostile  ] %d malformed settings files tried\n", tried);
}

TEST_F(MetaHostile, FilesThatAreNoSettingsGiveDefaultsUntilASettingChanges) {
    QByteArray binary;
    for (int i = 0; i < 2048; ++i) binary.append(static_cast<char>((i * 104729 + 7) & 0xff));
    std::string deep_objects;
    for (int i = 0; i < DEEP; ++i) deep_objects += "{\"ui_scale\":";
    deep_objects += "1.2" + std::string(DEEP, '}');
    const std::vector<QByteArray> files = {
        QByteArray(),
        binary,
        QByteArray(64, '\0'),
        QByteArray::fromStdString(deep_lists(DEEP)),
        QByteArray::fromStdString(std::string(DEEP, '[')),
        QByteArray::fromStdString(deep_objects),
        // Good settings with one value nested deeper than any file of ours could be.
        QByteArray(GOOD_META).replace("1.2", QByteArray::fromStdString(deep_lists(JsonRead::MAX_DEPTH))),
        QByteArray(GOOD_META) + "}",
        QByteArray("{\"ui_scale\": 1.2, \"dark_theme\": \"\xff\xfe\"}"),
        "null", "\"settings\"", "1e308",
    };
    int tried = 0;
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.left(24).toHex().toStdString());
        write_meta(bytes);
        ++tried;
        auto services = start_and_play(bytes);
        GameState& g = services->game;
        EXPECT_TRUE(g.dark_theme);
        EXPECT_TRUE(g.sound_enabled);
        EXPECT_DOUBLE_EQ(g.ui_scale, 1.0);
        EXPECT_FALSE(g.onboarding_done);
        EXPECT_EQ(g.difficulty, 1);
        EXPECT_TRUE(g.hints_seen.empty());

        // The player's first change writes a good file in its place.
        g.dark_theme = false;
        g.save_meta();
        GameState reread;
        EXPECT_FALSE(reread.dark_theme);
    }
    std::printf("[ hostile  ] %d settings files that are no settings tried\n", tried);
}

// A directory in the file's place: defaults, and a setting change neither fails loudly nor
// disturbs what the directory holds.
TEST_F(MetaHostile, DirectoryInThePlaceOfTheFileIsLeftAlone) {
    ASSERT_TRUE(QDir().mkpath(meta_path()));
    QFile inside(meta_path() + "/inside.txt");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("keep me");
    inside.close();

    auto services = std::make_unique<Services>();
    GameState& g = services->game;
    EXPECT_DOUBLE_EQ(g.ui_scale, 1.0);
    EXPECT_TRUE(g.dark_theme);
    g.ensure_loaded();
    for (int i = 0; i < Econ::SLOT_COUNT; ++i) services->economy.advance_slot();
    g.dark_theme = false;
    g.save_meta();
    g.mark_hint("map");

    EXPECT_TRUE(QFileInfo(meta_path()).isDir());
    QFile again(meta_path() + "/inside.txt");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "keep me");
}

// Things that are no regular file, or far too large: start-up must neither block on a FIFO nor read
// /dev/zero or a huge file into memory; the defaults apply and the thing is left where it is.
TEST_F(MetaHostile, SpecialAndHugeFilesGiveDefaultsWithoutBlockingAndStayInPlace) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        mode_t type;
    };
    const std::vector<Case> cases = {
        {"fifo", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0); }, S_IFIFO},
        {"link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }, S_IFLNK},
        {"17 MB file",
         [](const QString& p) {
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(R"({"dark_theme": false, "x": ")");
             ASSERT_TRUE(file.resize(17LL * 1024 * 1024));
         },
         S_IFREG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(meta_path());
        c.make(meta_path());
        auto services = std::make_unique<Services>();
        EXPECT_TRUE(services->game.dark_theme);
        EXPECT_DOUBLE_EQ(services->game.ui_scale, 1.0);
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(meta_path()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
    }
}

}  // namespace
