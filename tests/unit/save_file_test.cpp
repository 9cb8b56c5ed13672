// The save file: what is written, what a load restores, how bad files are survived, and when
// a game in memory is kept, loaded or started.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/catalog.h"
#include "core/econ.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "support/record_print.h"
#include "support/save_test_fixture.h"

using namespace bodro;

namespace {

// Two helpers go around SaveManager and work on the file's text directly, so a test can put on
// disk what the game itself would not write and can read back what it did write.
class SaveFile : public test::SaveDirTest {
protected:
    void write_save(const Json& record) { write_file(path(), QByteArray::fromStdString(record.dump(1, '\t'))); }
    // With exceptions switched off, text that is not JSON gives a discarded value instead of
    // throwing. Callers therefore assert is_object() before they rely on the content.
    Json read_save() const {
        const QByteArray bytes = read_file(path());
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    }

    // A small started game with one of every kind of record, as a base for altered files.
    Json base_record() {
        // Later tests count on what this yields: the starting machine m1 at p0 and, as the sole
        // employee, the e1 added here. Altered files refer to both by index, so another record
        // placed before them would shift what is being spoiled.
        game().new_game();
        game().employees.push_back(
            std::make_shared<VMEmployee>("e1", "Иван", Catalog::role_by_enum(Role::TECHNICIAN), 2));
        return game().serialize();
    }

    // Plays one whole day (its end writes the save) and writes the game again by hand.
    void play_a_day() {
        // One advance per slot crosses the day boundary once, whichever slot the loaded game
        // stands in. A loop that started at slot 0 and stopped early would never reach the day
        // end.
        for (int i = 0; i < Econ::SLOT_COUNT; ++i) econ().advance_slot();
        // The results are thrown away. These calls make the calculations that go over the loaded
        // machines and competitors run on the restored data, where a bad value let through by the
        // load would show.
        econ().estimate_daily_revenue();
        econ().refill_all_price();
        econ().repair_all_price();
        game().recompute_market_shares();
        game().collect_income();
        saver().save_game();
    }

    // Counts emissions of a SaveManager signal of the current services.
    std::shared_ptr<int> count(void (SaveManager::*signal)()) {
        // The counter is shared because the lambda outlives this function, and the test can still
        // read it afterwards. The connection belongs to the present SaveManager, so a test that
        // calls restart() has to call this after it, not before.
        auto counter = std::make_shared<int>(0);
        QObject::connect(&saver(), signal, &saver(), [counter] { ++*counter; });
        return counter;
    }

};

// ---------------------------------------------------------------------------------------------
// Writing

TEST_F(SaveFile, WritesEveryKeyTabIndentedWithWholeNumbersWhole) {
    game().new_game();
    const auto saved = count(&SaveManager::saved_successfully);
    // Taken after new_game() and before the save, so the check on last_ts below proves that saving
    // stamps the time anew and does not keep the one from the start of the game.
    const double before = unix_now();
    saver().save_game();
    EXPECT_EQ(*saved, 1);

    const QByteArray text = read_file(path());
    EXPECT_TRUE(text.startsWith("{\n\t\"")) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains("\n\t\t{\n\t\t\t\"")) << "nested levels take one more tab each";

    const Json saved_record = read_save();
    ASSERT_TRUE(saved_record.is_object());
    // The comparison is of whole sets, so a key that disappears and a key that is added both fail.
    // A new saved field has to be entered here as well.
    const std::set<std::string> expected = {
        "version", "money", "coins", "day", "slot", "weather", "accumulated_income", "total_revenue",
        "last_ts", "price_surge_days", "days_since_interstitial", "unlocked_drinks", "unlocked_machine_types",
        "achievements", "deposit", "loan", "difficulty", "dark_theme", "sound_enabled", "ui_scale",
        "hints_seen", "onboarding_done", "daily_tasks", "deposit_history", "loan_history", "pnl_history",
        "finances", "machines", "unlocked_locations", "employees", "research", "competitors", "notices"};
    std::set<std::string> keys;
    for (const auto& item : saved_record.items()) keys.insert(item.key());
    EXPECT_EQ(keys, expected);

    // The type is checked apart from the value because 3.0 also compares equal to 3. The value
    // check alone would accept a version written as a fraction.
    EXPECT_TRUE(saved_record["version"].is_number_integer());
    EXPECT_EQ(saved_record["version"], 3);
    EXPECT_TRUE(saved_record["day"].is_number_integer());
    EXPECT_TRUE(saved_record["machines"][0]["level"].is_number_integer());
    EXPECT_GE(saved_record["last_ts"].get<double>(), before);
    EXPECT_EQ(saved_record["unlocked_locations"], Json::array({"p0"}));
}

TEST_F(SaveFile, RoundTripRestoresEveryField) {
    GameState& g = game();
    // Set before new_game(), which reads the difficulty to choose the starting money.
    g.difficulty = 2;
    g.new_game();
    // The values keep away from the defaults a load falls back to, such as slot 0, ui_scale 1.0
    // and dark_theme true. A field that is not restored then shows as a difference and does not
    // match by luck.
    g.money = 123456.78;
    g.coins = 42;
    g.day = 37;
    g.slot = 2;
    g.weather = Econ::SNOW;
    g.accumulated_income = 999.5;
    g.total_revenue = 350000.25;
    g.price_surge_days = 2;
    g.days_since_interstitial = 36;
    g.unlocked_drinks = {"latte", "americano"};
    g.unlocked_machine_types = {"basic", "energy"};
    g.achievements = {"first_sale", "first_machine"};
    g.deposit = 10010.0;
    g.loan = 50100.0;
    g.dark_theme = false;
    g.sound_enabled = false;
    g.ui_scale = 1.2;
    g.hints_seen = {"map", "bank"};
    g.onboarding_done = true;
    g.deposit_history = {{3, 10000.0}, {5, -2500.5}};
    g.loan_history = {{4, 50000.0}};
    g.pnl_history = {{35, 50000.0, 11300.0, 40000.0}, {36, 100.0, 3000.0, -2900.0}};

    // The point is opened on the location object itself, while the file stores open points as a
    // list of ids. The check on p7 after the load covers that translation, and p1 shows that
    // nothing else was opened with it.
    g.location("p7")->unlocked = true;
    auto second = std::make_shared<VMMachine>("m2", Catalog::machine_by_id("premium"), "p7");
    second->name = "Угловой";
    second->condition = 42.5;
    second->stock = {10, 20, 0, 220};
    second->price = 187.3;
    second->level = 4;
    second->menu = {"espresso", "raf"};
    second->total_served = 1234;
    second->total_revenue = 98765.4;
    // A repair stopped halfway: both the kind of job and the fractional time left have to survive.
    second->task = {Task::REPAIR, 6.5};
    g.machines.push_back(second);

    auto tech = std::make_shared<VMEmployee>("e1", "Иван", Catalog::role_by_enum(Role::TECHNICIAN), 3);
    tech->fatigue = 45.0;
    tech->resting_today = true;
    g.employees = {tech, std::make_shared<VMEmployee>("e2", "Оля", Catalog::role_by_enum(Role::MARKETER), 1)};

    // Covers a finished technology, with its progress equal to its full hours, and one partly
    // done. The entries after them keep the state a new game gave them.
    g.research[0]->state = VMResearch::DONE;
    g.research[0]->progress_hours = g.research[0]->data->hours;
    g.research[1]->state = VMResearch::IN_PROGRESS;
    g.research[1]->progress_hours = 0.5;

    g.competitors[1]->capital = 1234.5;
    g.competitors[1]->machines = 4;
    g.competitors[1]->market_share = 0.31;

    saver().save_game();
    // Taken after save_game(), because saving renews last_ts. Serialized earlier, this copy would
    // hold an older time than the file and the comparison below would fail.
    const Json written = g.serialize();
    // The printed records have to be collected before restart(), which replaces the services and
    // the game whose objects they describe.
    const auto machines = records_of(g.machines);
    const auto employees = records_of(g.employees);
    const auto research = records_of(g.research);
    const auto competitors = records_of(g.competitors);

    restart();
    const Json stored = read_save();
    ASSERT_TRUE(stored.is_object());
    // The record goes straight into the game and not through load_game(), which would also credit
    // time away, charge the day's rent and draw new tasks. Those changes would hide whether the
    // fields themselves came back.
    game().deserialize(stored);

    // Everything the file holds comes back unchanged...
    EXPECT_EQ(game().serialize().dump(1), written.dump(1));
    EXPECT_TRUE(game().has_game());

    // ...and the records are the same records, every field of them, not just equal dictionaries: a
    // field the save leaves out shows here.
    EXPECT_EQ(records_of(game().machines), machines);
    EXPECT_EQ(records_of(game().employees), employees);
    EXPECT_EQ(records_of(game().research), research);
    EXPECT_EQ(records_of(game().competitors), competitors);
    EXPECT_TRUE(game().location_is_open("p7"));
    EXPECT_FALSE(game().location_is_open("p1"));
    EXPECT_EQ(game().difficulty, 2);
}

TEST_F(SaveFile, SaveBeforeAnyGameLeavesAnExistingSaveAlone) {
    // Much shorter than a real save, so any write at all would change the bytes compared below.
    const QByteArray existing = "{\"version\": 3, \"day\": 12}";
    write_file(path(), existing);
    const auto saved = count(&SaveManager::saved_successfully);
    ASSERT_FALSE(game().has_game());

    saver().save_game();

    EXPECT_EQ(read_file(path()), existing);
    EXPECT_EQ(*saved, 0);
}

// A run that may not write the directory (its lock cannot be taken) still continues the saved game
// in memory, but writes, deletes and moves nothing there: no save, no settings, no setting aside.
TEST_F(SaveFile, RunWithoutWritingReadsTheSaveAndTouchesNothing) {
    game().new_game();
    game().day = 12;
    saver().save_game();
    const QByteArray good = read_file(path());
    // A stub in place of real settings: if save_meta() wrote anything, the content would no longer
    // be the two braces.
    write_file(path("meta.json"), "{}");
    struct {
        const char* name;
        QByteArray bytes;
        bool loads;
    } const cases[] = {{"good save", good, true}, {"damaged save", "{\"version\": 3, \"day\"", false},
                       {"older save", "{\"version\": 2, \"day\": 5}", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is put in place before restart(), and writing is blocked after it, since the
        // block is a state of the SaveManager that restart() replaces.
        write_file(path(), c.bytes);
        restart();
        saver().block_writes("the lock cannot be taken", "Игра идёт без сохранения.");
        const auto failed = std::make_shared<int>(0);
        // count() takes signals without arguments, and save_failed carries the reason, so this one
        // is connected by hand.
        QObject::connect(&saver(), &SaveManager::save_failed, [failed] { ++*failed; });
        testing::internal::CaptureStderr();
        EXPECT_EQ(saver().load_game(), c.loads);
        game().ensure_loaded();
        // The good save goes on at day 12, as the moment since it was written is too short to
        // count as a day away. The other two cases cannot be loaded, so ensure_loaded() starts a
        // new game at day 1.
        EXPECT_EQ(game().day, c.loads ? 12 : 1);
        saver().save_game();
        // Flipped so that the settings really differ from before and save_meta() has something to
        // write when it is refused.
        game().dark_theme = !game().dark_theme;
        EXPECT_FALSE(game().save_meta());
        saver().delete_save();
        testing::internal::GetCapturedStderr();
        // One signal for the whole sequence: save_game() reports its refusal this way, while
        // save_meta() answers with false and delete_save() leaves the file without a further
        // signal.
        EXPECT_EQ(*failed, 1);
        EXPECT_EQ(read_file(path()), c.bytes);
        EXPECT_EQ(read_file(path("meta.json")), "{}");
        // Two files are the save and meta.json. A third would mean that the damaged or older save
        // had been set aside although writing is blocked.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2);
    }
}

TEST_F(SaveFile, FailedOpenReportsTheErrorAndSendsNothing) {
    game().new_game();
    // An ordinary file in the place of a parent directory makes creation fail for every user.
    // Removed permissions would not stop a test run as root.
    write_file(path("blocker"), "a file where the data directory should be");
    set_data_dir(path("blocker") + "/inside");
    const auto saved = count(&SaveManager::saved_successfully);

    testing::internal::CaptureStderr();
    saver().save_game();
    const std::string err = testing::internal::GetCapturedStderr();

    // The step that failed, and the system's reason.
    EXPECT_NE(err.find("Не удалось сохранить файл сохранения: create: "), std::string::npos) << err;
    // The message ends in a newline, so it has to be longer than the fixed text plus that newline.
    // Otherwise the step would be named with no reason after it.
    EXPECT_GT(err.size(), std::string("Не удалось сохранить файл сохранения: create: \n").size()) << "reason missing";
    EXPECT_EQ(*saved, 0);
    EXPECT_TRUE(game().has_game());
}

// The day end's save: the record is made at once, the write lands off the caller's thread, and its
// notification, success or failure, comes afterwards, in order; nothing that uses the file later
// (a new game's delete, a load) can be overtaken by it.
TEST_F(SaveFile, SaveLaterWritesTheRecordOfItsMomentAndReportsAfterwards) {
    game().new_game();
    game().day = 7;
    const auto saved = count(&SaveManager::saved_successfully);
    saver().save_game_later();
    game().day = 8;  // changed after the record was made
    // Asked while the write may still be under way: a save that has been handed over already
    // counts as existing.
    EXPECT_TRUE(saver().has_save());
    // Waits for the write and also delivers its notification before returning, which is why the
    // counter can be checked on the next line without running an event loop.
    saver().finish_writes();
    EXPECT_EQ(*saved, 1);
    // The file has day 7, the value at the time of the call, although the game had moved on to 8
    // before the write was waited for.
    EXPECT_NE(read_file(path()).indexOf("\"day\": 7"), -1);

    saver().save_game_later();
    saver().delete_save();  // a new game: the write in flight must not bring the old one back
    // The count rises to 2 even so: the write in flight was completed and reported first, and the
    // deletion followed it. The reverse order would leave a file here.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(*saved, 2);

    write_file(path("blocker"), "a file where the data directory should be");
    set_data_dir(path("blocker") + "/inside");
    QString reason;
    QObject::connect(&saver(), &SaveManager::save_failed, &saver(), [&](const QString& r) { reason = r; });
    testing::internal::CaptureStderr();
    saver().save_game_later();
    saver().finish_writes();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(reason.isEmpty());
    // Still 2 from the earlier writes: the failed one sends save_failed and not a success.
    EXPECT_EQ(*saved, 2);
}

// ---------------------------------------------------------------------------------------------
// Loading

TEST_F(SaveFile, LoadCreditsTimeAwayAndStartsTheDayAgain) {
    Json record = base_record();
    record["day"] = 5;
    record["money"] = 50000.0;
    record["accumulated_income"] = 0.0;
    // 160 seconds stand for ten days, so a game day is 16 seconds of real time. With the stored
    // day 5 this gives day 15 below.
    record["last_ts"] = unix_now() - 160.0;  // ten game days away
    record["daily_tasks"] = Json::array({DailyTask{"old", "repair", "Старая", "", 99, 0.0, 1, 1, false}.to_dict()});
    write_save(record);

    restart();
    ASSERT_TRUE(saver().load_game());

    EXPECT_EQ(game().day, 15);
    EXPECT_GT(game().accumulated_income, 0.0);
    // The time is renewed by the load. If the old value stayed, the same absence would be credited
    // again by the next load.
    EXPECT_NEAR(game().last_ts, unix_now(), 5.0);
    // The day is started again: rent of the occupied start point, freshly drawn tasks.
    EXPECT_DOUBLE_EQ(game().money, 50000.0 - Catalog::location_by_id("p0")->rent_per_day);
    ASSERT_EQ(game().daily_tasks.size(), 3u);
    for (const DailyTask& task : game().daily_tasks) EXPECT_NE(task.id, "old");
}


// A row of the failure table: how to make the bad file and what the load has to do with it. A
// missing file and a file of an older version are refused without load_failed; the other kinds
// send it.
struct BadFile {
    const char* name;
    // Puts the bad file at the save's place; good is a real save of the same game.
    std::function<void(const QString& save_path, const QByteArray& good)> make;
    bool sends_load_failed;
    // Where the bad file is kept afterwards; nullptr when there was none.
    const char* kept_as;
};

// Failure messages name the case, not its bytes.
void PrintTo(const BadFile& row, std::ostream* os) { *os << row.name; }

// A void function because the ASSERT macros need one. A failed assertion leaves this helper but
// not the test that called it, so the test goes on with its own checks.
void put(const QString& file_path, const QByteArray& bytes) {
    QFile file(file_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void put_fifo(const QString& file_path) { ASSERT_EQ(::mkfifo(QFile::encodeName(file_path).constData(), 0644), 0); }

// Larger than any save: sparse, so it costs no disk.
void put_oversized(const QString& file_path) {
    QFile file(file_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"version\": 3, \"day\": 9, \"note\": \"");
    // The size becomes 17825792 bytes, and what follows the written beginning reads as zeros. That
    // is above the 1 MiB limit up to which the test compares content, so this row is checked by
    // kind and size.
    ASSERT_TRUE(file.resize(17LL * 1024 * 1024));
}

// What stands at a name, without opening it (a FIFO would block, /dev/zero never ends).
std::string kind_at(const QString& file_path) {
    struct stat info {};
    // lstat() looks at the name itself and does not follow a link, so the link to /dev/zero is
    // reported as a link and not as the device behind it.
    if (::lstat(QFile::encodeName(file_path).constData(), &info) != 0) return "nothing";
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISLNK(info.st_mode)) return "link";
    if (S_ISDIR(info.st_mode)) return "directory";
    // The size is part of the answer, so a comparison before and after the move also notices a
    // file that was cut short or mixed up with another one.
    return "file of " + std::to_string(info.st_size) + " bytes";
}

// Takes the helpers from SaveFile and a table row from GetParam(). The same is done for damaged
// values further down.
class SaveFailures : public SaveFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SaveFailures, LoadRefusesKeepsWhatCanBeRecoveredAndEnsureLoadedStartsAfresh) {
    const BadFile& row = GetParam();
    game().new_game();
    game().day = 9;
    saver().save_game();
    const QByteArray good = read_file(path());
    // The name has to be free before the row makes its file: mkdir, mkfifo and a new link all fail
    // where something already exists.
    QFile::remove(path());
    // Occupies the first name for set-aside files, so a broken save has to go to
    // save.json.broken.1. If this one were overwritten, the player would lose an earlier save that
    // might still be recovered.
    write_file(path("save.json.broken"), "an older broken save");
    row.make(path(), good);
    const std::string bad_kind = kind_at(path());
    // The bytes are kept for regular files below 1 MiB. Reading the FIFO or the endless device
    // would hang the test, so for those this stays empty and the comparisons of content are
    // skipped, leaving the one by kind.
    const QByteArray bad = QFileInfo(path()).isFile() && QFileInfo(path()).size() < (1 << 20) ? read_file(path())
                                                                                              : QByteArray();

    restart();
    const auto failed = count(&SaveManager::load_failed);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saver().load_game());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(*failed, row.sends_load_failed ? 1 : 0);
    // A refused load must leave no half-filled game behind, or ensure_loaded() below would keep it
    // and not start a new one.
    EXPECT_FALSE(game().has_game());
    // False even for a directory or a FIFO at the save's place, as by now the bad item has been
    // moved away.
    EXPECT_FALSE(saver().has_save());

    // The older set-aside save is never replaced: the new one takes the next free name.
    EXPECT_EQ(read_file(path("save.json.broken")), "an older broken save");
    if (!row.kept_as) {
        EXPECT_FALSE(QFile::exists(path("save.json.broken.1")));
    } else {
        EXPECT_EQ(kind_at(path(row.kept_as)), bad_kind);
        if (!bad.isEmpty()) {
            EXPECT_EQ(read_file(path(row.kept_as)), bad);
        }
        EXPECT_NE(err.find(row.kept_as), std::string::npos) << err;
        EXPECT_NE(saver().take_set_aside_notice().indexOf(row.kept_as), -1) << "the menu says where it is";
    }

    // The next screen that needs a game starts a new one, and its saves never touch the kept file.
    game().difficulty = 0;
    game().ensure_loaded();
    EXPECT_TRUE(game().has_game());
    EXPECT_EQ(game().day, 1);
    // Difficulty 0 starts with 200000, and the first day's rent for p0 has already been taken when
    // ensure_loaded() returns.
    EXPECT_DOUBLE_EQ(game().money, 200000.0 - Catalog::location_by_id("p0")->rent_per_day);
    saver().save_game();
    // Checked a second time after the new game has been saved: moving the bad file away is of use
    // only if later saves leave it as it was.
    if (row.kept_as) {
        EXPECT_EQ(kind_at(path(row.kept_as)), bad_kind);
        if (!bad.isEmpty()) {
            EXPECT_EQ(read_file(path(row.kept_as)), bad);
        }
    }
    EXPECT_EQ(read_save()["day"], 1);
}

// An older version is kept under a name with its version number, which is free here, so it needs
// no further suffix. Unreadable or damaged files share the name already taken and get .1. The case
// names become part of the test names, so they may hold letters, digits and underscores but no
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Rows, SaveFailures,
    ::testing::Values(
        BadFile{"no_file", [](const QString&, const QByteArray&) {}, false, nullptr},
        // A directory in its place exists but cannot be opened as a file, whoever runs the tests.
        BadFile{"unreadable", [](const QString& p, const QByteArray&) { QDir().mkpath(p); }, true,
                "save.json.broken.1"},
        // Files that are no save: reading them would block, never end or exhaust the memory.
        BadFile{"fifo", [](const QString& p, const QByteArray&) { put_fifo(p); }, true, "save.json.broken.1"},
        BadFile{"dev_zero_link",
                [](const QString& p, const QByteArray&) { QFile::link(QStringLiteral("/dev/zero"), p); }, true,
                "save.json.broken.1"},
        BadFile{"oversized", [](const QString& p, const QByteArray&) { put_oversized(p); }, true, "save.json.broken.1"},
        BadFile{"not_json", [](const QString& p, const QByteArray&) { put(p, "Бодрополис, день 9"); }, true,
                "save.json.broken.1"},
        BadFile{"top_level_list",
                [](const QString& p, const QByteArray&) { put(p, "[{\"version\": 3, \"day\": 9}]"); }, true,
                "save.json.broken.1"},
        BadFile{"truncated", [](const QString& p, const QByteArray& good) { put(p, good.left(good.size() / 2)); },
                true, "save.json.broken.1"},
        BadFile{"version_2",
                [](const QString& p, const QByteArray&) { put(p, "{\"version\": 2, \"day\": 9, \"money\": 5.0}"); },
                false, "save.json.v2"},
        // Read as the oldest version.
        BadFile{"no_version", [](const QString& p, const QByteArray&) { put(p, "{\"day\": 9, \"money\": 5.0}"); },
                false, "save.json.v1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A hand-made save with thousands of machines at one point: a point holds one machine, so the
// first stored there stays and the rest are dropped; a day then plays as for a small chain.
TEST_F(SaveFile, OneMachinePerPointTheFirstStays) {
    Json record = base_record();
    Json machines = Json::array();
    // The first machine alone is a premium one, so the type as well as the id tells which of the
    // 5000 was kept.
    for (int i = 0; i < 5000; ++i) {
        VMMachine m("m" + std::to_string(i + 1), Catalog::machine_by_id(i == 0 ? "premium" : "basic"), "p3");
        machines.push_back(m.to_dict());
    }
    // A machine at another point after the long run shows that the rest of the list is still read.
    // The last one returns to p3, so comparing a machine with its neighbour would not be enough to
    // find the repeat.
    machines.push_back(VMMachine("m9001", Catalog::machine_by_id("basic"), "p0").to_dict());
    machines.push_back(VMMachine("m9002", Catalog::machine_by_id("basic"), "p3").to_dict());
    record["machines"] = machines;
    game().deserialize(record);

    ASSERT_EQ(game().machines.size(), 2u);
    EXPECT_EQ(game().machines[0]->id, "m1");
    EXPECT_EQ(game().machines[0]->data->id, "premium");
    EXPECT_EQ(game().machines[1]->location_id, "p0");
    EXPECT_EQ(game().machines_in("p3").size(), 1u);
    play_a_day();
    EXPECT_EQ(read_save()["machines"].size(), 2u);
}

TEST_F(SaveFile, UnlockedLocationsOpenExactlyTheKnownPoints) {
    Json record = base_record();
    // A stored machine opens the point it stands at, so the machines are removed to leave the list
    // of open points as the one source.
    record["machines"] = Json::array();
    // p1000 is no point in the catalog, and the number and the null are not ids at all. They are
    // passed over without losing p5, which stands before them, and without adding a location.
    record["unlocked_locations"] = Json::array({"p0", "p5", "p1000", 7, nullptr});
    game().deserialize(record);

    std::set<std::string> open;
    for (const LocationPtr& point : game().locations)
        if (point->unlocked) open.insert(point->data->id);
    EXPECT_EQ(open, (std::set<std::string>{"p0", "p5"}));
    EXPECT_EQ(game().locations.size(), Catalog::locations().size());
}

// ---------------------------------------------------------------------------------------------
// Damaged values: each row spoils one part of an otherwise good file. The load must succeed
// with the default in its place, and a whole day of play (which saves) must run on the result.

struct Damage {
    // A row of the damage table: spoil changes the record before it is written, and check looks at
    // the game right after the load, before the day is played.
    const char* name;
    std::function<void(Json&)> spoil;
    std::function<void(const GameState&)> check;
};

void PrintTo(const Damage& row, std::ostream* os) { *os << row.name; }

class SaveDamage : public SaveFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(SaveDamage, LoadsWithDefaultsAndPlaysOn) {
    Json record = base_record();
    // Coins 7 and day 4 differ from the defaults 0 and 1, so a row that expects a default cannot
    // pass because the good value was left in place.
    record["coins"] = 7;
    record["day"] = 4;
    GetParam().spoil(record);
    write_save(record);

    restart();
    ASSERT_TRUE(saver().load_game());
    GetParam().check(game());

    // The day is played on what the load accepted, and the second load then reads what that play
    // wrote. A value that is harmless in memory but spoils the next save is caught there.
    play_a_day();
    restart();
    EXPECT_TRUE(saver().load_game()) << "the game written after the damaged load must load again";
}

const MachineData& basic_type() {
    // A copy of its own with static lifetime, so the reference handed out stays valid after the
    // catalog's result is gone.
    static const MachineData basic = *Catalog::machine_by_id("basic");
    return basic;
}

// Returns a reference into the record, so the rows below change the stored machine in place. A row
// that needs it after replacing the list has to copy it first.
Json& m0(Json& r) { return r["machines"][0]; }

// A technology without prerequisites that is the only prerequisite of another one.
std::string root_with_dependent() {
    // Takes the first match in catalog order. The row calls this once to spoil the record and once
    // to check the game, and both calls have to name the same technology.
    const std::vector<TechData> techs = Catalog::techs();
    for (const TechData& tech : techs)
        if (tech.prerequisites.size() == 1)
            for (const TechData& root : techs)
                if (root.id == tech.prerequisites[0] && root.prerequisites.empty()) return root.id;
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // an empty id returned.
    ADD_FAILURE() << "the tree has no such pair";
    return {};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SaveDamage,
    ::testing::Values(
        Damage{"money_as_text", [](Json& r) { r["money"] = "много"; },
               [](const GameState& g) {
                   // load_game() also starts the day, so the default for money is seen with the
                   // rent of p0 already taken off. The rows that check other fields are not
                   // affected by this.
                   EXPECT_DOUBLE_EQ(g.money, Econ::START_MONEY - Catalog::location_by_id("p0")->rent_per_day);
               }},
        Damage{"coins_null", [](Json& r) { r["coins"] = nullptr; }, [](const GameState& g) { EXPECT_EQ(g.coins, 0); }},
        Damage{"no_coins", [](Json& r) { r.erase("coins"); }, [](const GameState& g) { EXPECT_EQ(g.coins, 0); }},
        Damage{"day_as_list", [](Json& r) { r["day"] = Json::array({4}); },
               [](const GameState& g) { EXPECT_EQ(g.day, 1); }},
        Damage{"day_zero", [](Json& r) { r["day"] = 0; }, [](const GameState& g) { EXPECT_EQ(g.day, 1); }},
        Damage{"day_negative", [](Json& r) { r["day"] = -30; }, [](const GameState& g) { EXPECT_EQ(g.day, 1); }},
        Damage{"slot_out_of_range", [](Json& r) { r["slot"] = 9; }, [](const GameState& g) { EXPECT_EQ(g.slot, 0); }},
        Damage{"weather_out_of_range", [](Json& r) { r["weather"] = -1; },
               [](const GameState& g) { EXPECT_EQ(g.weather, 0); }},
        Damage{"difficulty_out_of_range", [](Json& r) { r["difficulty"] = 7; },
               [](const GameState& g) { EXPECT_EQ(g.difficulty, 1); }},
        Damage{"huge_numbers",
               [](Json& r) {
                   // 1e308 is close to the largest double, so adding a day's income might reach
                   // infinity, and 1e300 fits in no integer type. Such values have to be limited
                   // before they are converted.
                   r["money"] = 1e308;
                   r["day"] = 1e300;
                   m0(r)["level"] = 1e300;
                   m0(r)["total_served"] = 1e300;
               },
               [](const GameState& g) {
                   // Far from the limits, so that a day's additions cannot overflow.
                   EXPECT_LE(g.money, 1e15);
                   EXPECT_LE(g.day, 1000000000);
                   // Capacity depends on the level, so an overflow would show as one smaller than
                   // that of a basic machine, or even a negative one.
                   EXPECT_GE(g.machines[0]->capacity(), basic_type().capacity);
                   EXPECT_LE(g.machines[0]->total_served, 1000000000000000LL);
               }},
        Damage{"ui_scale_as_text", [](Json& r) { r["ui_scale"] = "крупно"; },
               [](const GameState& g) { EXPECT_DOUBLE_EQ(g.ui_scale, 1.0); }},
        Damage{"flags_as_numbers",
               [](Json& r) {
                   // The number 0 is not taken for false nor the text for true: a flag of the
                   // wrong type gets its default, which is true for the dark theme and false for
                   // onboarding.
                   r["dark_theme"] = 0;
                   r["onboarding_done"] = "yes";
               },
               [](const GameState& g) {
                   EXPECT_TRUE(g.dark_theme);
                   EXPECT_FALSE(g.onboarding_done);
               }},
        Damage{"sets_as_lists",
               [](Json& r) {
                   r["achievements"] = Json::array({"rich"});
                   r["hints_seen"] = "map";
                   r["unlocked_machine_types"] = Json::object();
               },
               [](const GameState& g) {
                   EXPECT_TRUE(g.achievements.empty());
                   EXPECT_TRUE(g.hints_seen.empty());
                   // Unlike the other two, the machine types do not become empty: the basic type
                   // is put back, so there is always something to buy.
                   EXPECT_EQ(g.unlocked_machine_types, std::vector<std::string>{"basic"});
               }},
        Damage{"unknown_ids_in_unlocks",
               [](Json& r) {
                   r["unlocked_drinks"] = Json::array({"latte", "борщ", 3});
                   r["unlocked_machine_types"] = Json::array({"energy", "rocket"});
               },
               [](const GameState& g) {
                   EXPECT_EQ(g.unlocked_drinks, std::vector<std::string>{"latte"});
                   // The file did not list basic at all, yet it comes back in front of energy,
                   // while rocket is dropped as unknown.
                   EXPECT_EQ(g.unlocked_machine_types, (std::vector<std::string>{"basic", "energy"}));
               }},
        Damage{"histories_wrongly_typed",
               [](Json& r) {
                   // The number and the null are dropped as entries, but the object is kept
                   // although its day is text. So one unusable field costs that field and not the
                   // whole entry.
                   r["pnl_history"] = Json::array({1, nullptr, {{"day", "x"}, {"revenue", 5.0}}});
                   r["deposit_history"] = Json::object();
                   r["loan_history"] = "none";
                   r["daily_tasks"] = Json::array({"t0"});
               },
               [](const GameState& g) {
                   ASSERT_EQ(g.pnl_history.size(), 1u);
                   EXPECT_DOUBLE_EQ(g.pnl_history[0].revenue, 5.0);
                   EXPECT_TRUE(g.deposit_history.empty());
                   EXPECT_TRUE(g.loan_history.empty());
               }},
        Damage{"machines_as_object", [](Json& r) { r["machines"] = Json::object(); },
               [](const GameState& g) {
                   EXPECT_TRUE(g.machines.empty());
                   EXPECT_TRUE(g.has_game()) << "a game without machines is still a game";
               }},
        Damage{"machine_entries_not_objects",
               [](Json& r) {
                   // Copied before the list is replaced, because m0() refers into the very array
                   // that the next line overwrites.
                   const Json good = m0(r);
                   r["machines"] = Json::array({5, "m1", nullptr, Json::array(), good});
               },
               [](const GameState& g) {
                   ASSERT_EQ(g.machines.size(), 1u);
                   EXPECT_EQ(g.machines[0]->id, "m1");
               }},
        Damage{"machine_fields_out_of_range",
               [](Json& r) {
                   m0(r)["level"] = -3;
                   m0(r)["condition"] = 250.0;
                   // Three ways to be wrong plus a good value: -10 becomes 0, text becomes 0, the
                   // third ingredient is missing and becomes 0, and the 12 cups stay. The result
                   // is the stock 0, 0, 0, 12.
                   m0(r)["stock"] = {{"coffee", -10}, {"milk", "full"}, {"cup", 12}};
                   m0(r)["price"] = 1.0;
                   m0(r)["task"] = {{"type", 7}, {"remaining", 3.0}};
                   m0(r)["menu"] = Json::array({"борщ", 5});
               },
               [](const GameState& g) {
                   const VMMachine& m = *g.machines[0];
                   EXPECT_EQ(m.level, 1);
                   EXPECT_DOUBLE_EQ(m.condition, 100.0);
                   EXPECT_EQ(m.stock, (Stock{0, 0, 0, 12}));
                   EXPECT_DOUBLE_EQ(m.price, Econ::MIN_PRICE);
                   // Type 7 is no known job, so the remaining 3.0 is dropped with it. Kept, it
                   // would leave the machine busy with work that nothing can finish.
                   EXPECT_FALSE(m.is_busy());
                   // Neither entry is a drink from the catalog. An empty menu would leave the
                   // machine nothing to sell, so the default one takes its place.
                   EXPECT_EQ(m.menu, Econ::DEFAULT_MENU);
               }},
        Damage{"machine_price_and_job_too_high",
               [](Json& r) {
                   m0(r)["price"] = 1e9;
                   m0(r)["condition"] = -5.0;
                   m0(r)["task"] = {{"type", 2}, {"remaining", 1e12}};
               },
               [](const GameState& g) {
                   const VMMachine& m = *g.machines[0];
                   EXPECT_DOUBLE_EQ(m.price, Econ::MAX_PRICE);
                   EXPECT_DOUBLE_EQ(m.condition, 0.0);
                   EXPECT_TRUE(m.is_busy());
                   // The job is a valid one and stays, but its time is limited. With 1e12 left the
                   // machine would in practice never be free again.
                   EXPECT_LE(m.task.remaining, 10.0);
               }},
        Damage{"machine_unknown_type", [](Json& r) { m0(r)["type"] = "rocket"; },
               [](const GameState& g) {
                   ASSERT_TRUE(g.machines[0]->data);
                   EXPECT_EQ(g.machines[0]->data->id, "basic");
               }},
        Damage{"machine_at_unknown_point",
               [](Json& r) {
                   Json stray = m0(r);
                   stray["id"] = "m2";
                   stray["location_id"] = "p500";
                   r["machines"].push_back(stray);
               },
               [](const GameState& g) {
                   ASSERT_EQ(g.machines.size(), 1u);
                   EXPECT_EQ(g.machines[0]->location_id, "p0");
               }},
        Damage{"machine_at_closed_point",
               [](Json& r) {
                   // Only the machine is added and p3 is not entered in the list of open points.
                   // An occupied point counts as open whatever the list says, or the machine would
                   // stand where the player has no access.
                   Json other = m0(r);
                   other["id"] = "m2";
                   other["location_id"] = "p3";
                   r["machines"].push_back(other);
               },
               [](const GameState& g) { EXPECT_TRUE(g.location_is_open("p3")); }},
        Damage{"duplicate_machine_ids",
               [](Json& r) {
                   Json twin = m0(r);
                   // The twin and the nameless machine get points of their own. At p0 they would
                   // be dropped as further machines at an occupied point, and the ids would not be
                   // tested.
                   twin["location_id"] = "p4";
                   r["machines"].push_back(twin);
                   Json nameless = m0(r);
                   nameless.erase("id");
                   nameless["location_id"] = "p6";
                   r["machines"].push_back(nameless);
                   r["unlocked_locations"] = Json::array({"p0", "p4", "p6"});
               },
               [](const GameState& g) {
                   ASSERT_EQ(g.machines.size(), 3u);
                   std::set<std::string> ids;
                   for (const MachinePtr& m : g.machines) ids.insert(m->id);
                   EXPECT_EQ(ids.size(), 3u);
                   EXPECT_EQ(g.machines[0]->id, "m1");
                   // Being different is not enough: a lookup by the new id has to lead to this
                   // same machine, as it would not if the id still matched an earlier one.
                   EXPECT_EQ(g.machine_by_id(g.machines[1]->id), g.machines[1]);
                   EXPECT_EQ(g.machine_by_id(g.machines[2]->id), g.machines[2]);
               }},
        Damage{"employee_fields_out_of_range",
               [](Json& r) {
                   r["employees"][0]["skill"] = 0;
                   r["employees"][0]["fatigue"] = 500.0;
                   r["employees"].push_back("e2");
                   // Repeats the id of the first employee and has a role that does not exist. The
                   // entry is kept with a new id, skill 1 and no role data, and the day played
                   // afterwards has to cope with that, while the plain text before it is dropped.
                   r["employees"].push_back({{"id", "e1"}, {"role", 99}, {"skill", -4}});
               },
               [](const GameState& g) {
                   ASSERT_EQ(g.employees.size(), 2u);
                   EXPECT_EQ(g.employees[0]->skill, 1);
                   EXPECT_DOUBLE_EQ(g.employees[0]->fatigue, 100.0);
                   EXPECT_EQ(g.employees[1]->skill, 1);
                   EXPECT_FALSE(g.employees[1]->role_data);
                   EXPECT_NE(g.employees[1]->id, "e1");
               }},
        Damage{"research_not_a_list", [](Json& r) { r["research"] = "done"; },
               [](const GameState& g) {
                   const std::vector<TechData> techs = Catalog::techs();
                   ASSERT_EQ(g.research.size(), techs.size());
                   // Research is built from the catalog and not from the file, so it is complete
                   // and in catalog order even with nothing usable stored. Technologies without
                   // prerequisites are available at once and the others are locked.
                   for (std::size_t i = 0; i < techs.size(); ++i) {
                       EXPECT_EQ(g.research[i]->data->id, techs[i].id);
                       EXPECT_EQ(g.research[i]->state,
                                 techs[i].prerequisites.empty() ? VMResearch::AVAILABLE : VMResearch::LOCKED);
                   }
               }},
        Damage{"research_incomplete_and_unknown",
               [](Json& r) {
                   // Only one root technology stored, done, behind an unknown id; a later repeat of
                   // it and a non-object entry are ignored.
                   const std::string root = root_with_dependent();
                   r["research"] = Json::array({{{"id", "time_machine"}, {"state", 3}},
                                                {{"id", root}, {"state", VMResearch::DONE}},
                                                {{"id", root}, {"state", VMResearch::LOCKED}},
                                                12});
               },
               [](const GameState& g) {
                   const std::string root = root_with_dependent();
                   const std::vector<TechData> techs = Catalog::techs();
                   ASSERT_EQ(g.research.size(), techs.size());
                   for (std::size_t i = 0; i < techs.size(); ++i) {
                       const TechData& tech = techs[i];
                       EXPECT_EQ(g.research[i]->data->id, tech.id);
                       // True for an empty list of prerequisites too, so technologies without any
                       // are expected to be available. Those that need root alone have been opened
                       // by it, and one that needs root and something else stays locked. The
                       // stored LOCKED state of root must not win over DONE, which comes first.
                       const bool open = std::all_of(tech.prerequisites.begin(), tech.prerequisites.end(),
                                                     [&](const std::string& pre) { return pre == root; });
                       const int expected = tech.id == root ? VMResearch::DONE
                                            : open          ? VMResearch::AVAILABLE
                                                            : VMResearch::LOCKED;
                       EXPECT_EQ(g.research[i]->state, expected) << tech.id;
                   }
               }},
        Damage{"competitors_wrongly_typed",
               [](Json& r) {
                   r["competitors"][0]["machines"] = -2;
                   r["competitors"][0]["marketing"] = "лучший";
                   r["competitors"][1]["market_share"] = 7.0;
                   r["competitors"].push_back(nullptr);
               },
               [](const GameState& g) {
                   // The null at the end adds no rival, and the damaged entries are kept with
                   // corrected values: -2 machines become 0, the text for marketing becomes 0.5,
                   // and a market share of 7.0 is brought down to at most 1.0.
                   ASSERT_EQ(g.competitors.size(), 3u);
                   EXPECT_EQ(g.competitors[0]->machines, 0);
                   EXPECT_DOUBLE_EQ(g.competitors[0]->marketing, 0.5);
                   EXPECT_LE(g.competitors[1]->market_share, 1.0);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFile, OutOfRangeNumberInTheTextLoadsOrIsRefusedButNeverCrashes) {
    Json record = base_record();
    std::string text = record.dump(1, '\t');
    // The number is exchanged in the finished text because a Json value cannot carry it: 1e999 is
    // infinite as a double, and infinity is written as null. The search uses the same dump() of
    // the money, so it finds the exact spelling.
    const std::string from = "\"money\": " + record["money"].dump();
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "\"money\": 1e999");
    write_file(path(), QByteArray::fromStdString(text));

    restart();
    // Either outcome is accepted, as it depends on how the parser treats a number beyond a double.
    // What must hold is that a game that loads has finite money and can be played, and that a
    // refused file is set aside.
    if (saver().load_game()) {
        EXPECT_TRUE(std::isfinite(game().money));
        play_a_day();
    } else {
        EXPECT_TRUE(QFile::exists(path("save.json.broken")));
    }
}

// ---------------------------------------------------------------------------------------------
// ensure_loaded

TEST_F(SaveFile, EnsureLoadedWithoutSaveStartsANewGameAtTheChosenDifficulty) {
    game().difficulty = 2;
    game().ensure_loaded();
    ASSERT_TRUE(game().has_game());
    EXPECT_EQ(game().day, 1);
    ASSERT_EQ(game().machines.size(), 1u);
    // 70000 is the starting money at difficulty 2, less the first rent. The difficulty chosen
    // before there was a game has therefore been used and not reset.
    EXPECT_DOUBLE_EQ(game().money, 70000.0 - Catalog::location_by_id("p0")->rent_per_day);
    EXPECT_FALSE(QFile::exists(path())) << "starting a game writes nothing by itself";
}

TEST_F(SaveFile, EnsureLoadedLoadsTheSaveOnceAndThenLeavesTheFileAlone) {
    Json record = base_record();
    record["day"] = 23;
    record["coins"] = 11;
    write_save(record);

    restart();
    game().ensure_loaded();
    ASSERT_TRUE(game().has_game());
    EXPECT_EQ(game().day, 23);
    EXPECT_EQ(game().coins, 11);

    // A second screen with the game in memory neither reads nor writes: a file that would fail
    // to load (and be moved aside) stays exactly as it is, and the game is untouched.
    game().coins = 12;
    write_file(path(), "not a save any more");
    const auto failed = count(&SaveManager::load_failed);
    game().ensure_loaded();
    EXPECT_EQ(read_file(path()), "not a save any more");
    EXPECT_FALSE(QFile::exists(path("save.json.broken")));
    EXPECT_EQ(*failed, 0);
    EXPECT_EQ(game().coins, 12);
    EXPECT_EQ(game().day, 23);
}

TEST_F(SaveFile, EnsureLoadedKeepsAGameNotSavedYetOrWithoutMachines) {
    // "Новая игра" deletes the save and starts a game; the first screens then ensure a game
    // long before the first day end writes one.
    game().new_game();
    game().coins = 5;
    game().ensure_loaded();
    EXPECT_EQ(game().coins, 5);

    // A player who sold every point still has a game.
    saver().save_game();
    // The save written just before holds a machine and 5 coins. If an empty list of machines were
    // taken for no game, ensure_loaded() would load that file, and both the coins and the machine
    // would come back.
    game().machines.clear();
    game().coins = 6;
    game().ensure_loaded();
    EXPECT_EQ(game().coins, 6);
    EXPECT_TRUE(game().machines.empty());
}

}  // namespace
