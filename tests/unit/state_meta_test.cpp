// The settings file: what is read from it, what is written, and that bad files never hurt.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/game_state.h"
#include "support/state_test_support.h"

using namespace bodro;

namespace {

// Each test gets its own temporary directory. dir is a member, so it exists before the constructor
// body points the data directory at it, and a GameState built in a test body therefore finds its
// meta.json there.
class MetaFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    MetaFile() { set_data_dir(dir.path()); }

    QString meta_path() const { return dir.filePath("meta.json"); }
    // WriteOnly alone truncates in Qt, so a shorter text fully replaces a longer one. A failed
    // ASSERT leaves only this helper and the calling test carries on.
    void write_meta(const QByteArray& text) {
        QFile file(meta_path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A file that cannot be opened and an empty file both come back as an empty array.
    QByteArray read_meta() const {
        QFile file(meta_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Expected settings: dark theme, sound, scale, onboarding done, difficulty, hints seen.
struct Settings {
    // These initialisers are the expected defaults, so {} in a table row means that nothing was
    // taken from the file. Rows fill the fields by position, so their order matters.
    bool dark_theme = true;
    bool sound_enabled = true;
    double ui_scale = 1.0;
    bool onboarding_done = false;
    int difficulty = 1;
    std::set<std::string> hints;
};

}  // namespace

// Constructing a GameState reads the file, so each row writes its text first. Every key is judged
// alone: in the row with "big" and null, only dark_theme is taken and the rest stay at their
// defaults.
TEST_F(MetaFile, ReadingTakesWhatIsValidAndDefaultsTheRest) {
    struct Case {
        const char* text;  // nullptr: no file at all
        Settings expected;
    };
    // Numbers follow their own rules: difficulty 2.9 is cut to 2 and 7 is kept as it is, while a
    // scale of 0 or -1.1 gives 1.0. A hint counts only when its value is exactly true, so 1, null
    // and false are dropped.
    const Case cases[] = {
        {nullptr, {}},
        {"", {}},
        {"not json {", {}},
        {"[1, 2]", {}},
        {"42", {}},
        {R"({"ui_scale": 1.2})", {true, true, 1.2, false, 1, {}}},
        {R"({"dark_theme": false, "sound_enabled": false, "ui_scale": 0.9, "onboarding_done": true,
             "difficulty": 2, "hints_seen": {"map": true, "bank": true}})",
         {false, false, 0.9, true, 2, {"bank", "map"}}},
        {R"({"ui_scale": "big", "hints_seen": [1, 2], "difficulty": null, "dark_theme": false})",
         {false, true, 1.0, false, 1, {}}},
        {R"({"sound_enabled": "no", "onboarding_done": 1, "hints_seen": "map"})", {}},
        {R"({"difficulty": 2.9})", {true, true, 1.0, false, 2, {}}},
        {R"({"difficulty": 7})", {true, true, 1.0, false, 7, {}}},
        {R"({"hints_seen": {"map": true, "bank": false, "menu": 1, "tasks": null}})", {true, true, 1.0, false, 1, {"map"}}},
        {R"({"ui_scale": 1.5})", {true, true, 1.5, false, 1, {}}},
        {R"({"ui_scale": 0})", {}},
        {R"({"ui_scale": -1.1})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        // Clears the previous row's file, so that a nullptr row really runs without one.
        QFile::remove(meta_path());
        if (c.text) write_meta(c.text);
        GameState game;
        EXPECT_EQ(game.dark_theme, c.expected.dark_theme);
        EXPECT_EQ(game.sound_enabled, c.expected.sound_enabled);
        EXPECT_EQ(game.ui_scale, c.expected.ui_scale);
        EXPECT_EQ(game.onboarding_done, c.expected.onboarding_done);
        EXPECT_EQ(game.difficulty, c.expected.difficulty);
        EXPECT_EQ(game.hints_seen, c.expected.hints);
    }
}

// The hook is set after construction, so only the explicit load_meta calls are recorded. "[]" is
// valid JSON but no object, and it must not reach the hook even with a default scale.
TEST_F(MetaFile, ReadingAppliesTheScaleOnlyFromAnObject) {
    GameState game;
    std::vector<double> applied;
    game.ui_scale_hook = [&](double scale) { applied.push_back(scale); };

    write_meta("[]");
    game.load_meta();
    EXPECT_TRUE(applied.empty());

    write_meta(R"({"ui_scale": 1.2})");
    game.load_meta();
    EXPECT_EQ(applied, std::vector<double>{1.2});
}

// Every field that Settings lists gets a value other than its default, so a key lost in writing or
// reading shows up in reread.
TEST_F(MetaFile, WritingGivesOneLineThatReadsBackTheSame) {
    {
        GameState game;
        game.dark_theme = false;
        game.sound_enabled = false;
        game.ui_scale = 1.1;
        game.onboarding_done = true;
        game.difficulty = 0;
        game.hints_seen = {"map", "research"};
        game.reduce_motion = true;
        // first_start is settled at construction: true here without a file, false for reread once
        // save_meta has written one.
        EXPECT_TRUE(game.first_start) << "no settings file yet";
        game.save_meta();
    }
    const QByteArray text = read_meta();
    EXPECT_FALSE(text.contains('\n'));
    const Json meta = Json::parse(text.toStdString());
    // Comparing whole objects makes an extra key fail as well as a missing one. The set of hints
    // is stored as an object with true for each name.
    EXPECT_EQ(meta, Json::parse(R"({"dark_theme": false, "sound_enabled": false, "ui_scale": 1.1,
        "onboarding_done": true, "difficulty": 0, "hints_seen": {"map": true, "research": true},
        "reduce_motion": true})"));

    GameState reread;
    EXPECT_FALSE(reread.first_start);
    EXPECT_TRUE(reread.reduce_motion);
    EXPECT_FALSE(reread.dark_theme);
    EXPECT_FALSE(reread.sound_enabled);
    EXPECT_EQ(reread.ui_scale, 1.1);
    EXPECT_TRUE(reread.onboarding_done);
    EXPECT_EQ(reread.difficulty, 0);
    EXPECT_EQ(reread.hints_seen, (std::set<std::string>{"map", "research"}));
}

// Two directory levels are missing here, so creating just the last one would not be enough.
TEST_F(MetaFile, WritingCreatesAMissingDataDirectory) {
    set_data_dir(dir.filePath("nested/deeper"));
    GameState game;
    game.save_meta();
    EXPECT_TRUE(QFile::exists(dir.filePath("nested/deeper/meta.json")));
}

TEST_F(MetaFile, FailedWriteIsAnnouncedAndKeepsSettings) {
    // The path component has to be a regular file: nothing can be created below it, whatever
    // rights the test runs with.
    write_meta("{}");
    set_data_dir(meta_path() + "/inside_a_file");  // a directory that cannot be created
    GameState game;
    const auto failures = test::record<QString>(&game, &GameState::settings_not_saved);
    game.ui_scale = 1.2;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.save_meta());
    game.mark_hint("map");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.ui_scale, 1.2);
    EXPECT_TRUE(game.hint_seen("map"));
    // One failure comes from save_meta and one from the write inside mark_hint, which still keeps
    // the hint in memory. ASSERT is needed because front() on an empty list is undefined.
    ASSERT_EQ(failures->size(), 2u);
    EXPECT_TRUE(failures->front().startsWith("create: ")) << failures->front().toStdString();
    EXPECT_NE(err.find("Не удалось сохранить настройки (meta.json): create: "), std::string::npos) << err;
}

TEST_F(MetaFile, MarkHintWritesOnlyTheFirstTime) {
    GameState game;
    EXPECT_FALSE(game.hint_seen("bank"));
    game.mark_hint("bank");
    EXPECT_TRUE(game.hint_seen("bank"));
    EXPECT_EQ(Json::parse(read_meta().toStdString())["hints_seen"], Json::parse(R"({"bank": true})"));

    // With the file removed, a second write would bring it back, so its absence proves that a
    // known hint is not saved again.
    QFile::remove(meta_path());
    game.mark_hint("bank");
    EXPECT_FALSE(QFile::exists(meta_path()));
}
