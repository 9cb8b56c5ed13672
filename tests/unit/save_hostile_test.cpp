// Hostile save files: every value of a real save replaced in turn by a wrong type, a null, a huge
// number or a deeply nested list, and files that are no save at all. Each must leave a game that
// plays a whole day, and a file the game cannot read must be kept as it was.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/catalog.h"
#include "core/econ.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "support/save_test_fixture.h"

using namespace bodro;

namespace {

// Deeper than any recursive reader's stack would survive.
constexpr int DEEP = 100000;

std::string deep_lists(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Hostile {
    const char* name;
    std::string text;  // the JSON text put in place of a value
};

const std::vector<Hostile>& hostile_values() {
    static const std::vector<Hostile> values = {
        {"null", "null"},
        {"text", "\"Бодрополис\""},
        {"empty_text", "\"\""},
        {"list", "[1, \"x\", null]"},
        {"object", "{\"a\": 1}"},
        {"true", "true"},
        {"zero", "0"},
        {"minus_one", "-1"},
        {"fraction", "0.5"},
        {"huge", "1e308"},
        {"minus_huge", "-1e308"},
        {"huge_whole", "10000000000000000000"},
        {"minus_huge_whole", "-10000000000000000000"},
        // Nesting beyond any reader of a known key; the full depth is tried on whole files below,
        // as parsing it in every place would only repeat the same parse many times.
        {"nested_lists", deep_lists(2000)},
    };
    return values;
}

// Every value of the record; of a list only its first entry, which stands for the others.
void collect_places(const Json& value, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
    out.push_back(at);
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) collect_places(child, at / key, out);
    } else if (value.is_array() && !value.empty()) {
        collect_places(value[0], at / 0, out);
    }
}

// The record's text with the value at `at` replaced by `text`, which need not be a JSON value we
// could build (it may nest deeper than copying a Json can recurse).
std::string with_value(Json record, const Json::json_pointer& at, const std::string& text) {
    static const std::string marker = "\"@@hostile@@\"";
    if (at.empty()) return text;
    record[at] = "@@hostile@@";
    std::string out = record.dump(1, '\t');
    out.replace(out.find(marker), marker.size(), text);
    return out;
}

void expect_finite_numbers(const Json& value, const std::string& at) {
    if (value.is_number_float()) {
        EXPECT_TRUE(std::isfinite(value.get<double>())) << at;
    } else if (value.is_object()) {
        for (const auto& [key, child] : value.items()) expect_finite_numbers(child, at + "/" + key);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) expect_finite_numbers(value[i], at + "/" + std::to_string(i));
    }
}

// What the rest of the game relies on after any load.
void expect_sane(const GameState& g) {
    ASSERT_TRUE(g.has_game());
    expect_finite_numbers(g.serialize(), "");
    EXPECT_GE(g.day, 1);
    EXPECT_GE(g.ui_scale, 0.5);
    EXPECT_LE(g.ui_scale, 2.0);
    std::set<std::string> ids;
    for (const MachinePtr& m : g.machines) {
        ASSERT_TRUE(m->data);
        EXPECT_TRUE(ids.insert(m->id).second) << m->id;
        EXPECT_TRUE(g.location_is_open(m->location_id)) << m->location_id;
        EXPECT_GE(m->condition, 0.0);
        EXPECT_LE(m->condition, 100.0);
        EXPECT_GE(m->level, 1);
        for (int portions : m->stock) EXPECT_GE(portions, 0);
        EXPECT_FALSE(m->menu.empty());
    }
    ids.clear();
    for (const EmployeePtr& e : g.employees) EXPECT_TRUE(ids.insert(e->id).second) << e->id;
    EXPECT_EQ(g.research.size(), Catalog::techs().size());
    EXPECT_EQ(g.locations.size(), Catalog::locations().size());
}

class SaveHostile : public test::SaveDirTest {
protected:
    // A game with an entry in every list of the file: a busy machine, staff, histories, research
    // under way, achievements and hints.
    Json rich_record() {
        GameState& g = game();
        g.new_game();
        g.employees.push_back(
            std::make_shared<VMEmployee>("e1", "Иван", Catalog::role_by_enum(Role::TECHNICIAN), 2));
        g.machines[0]->task = {Task::REPAIR, 3.0};
        g.deposit_history = {{1, 1000.0}};
        g.loan_history = {{1, 5000.0}};
        g.pnl_history = {{1, 900.0, 300.0, 600.0}};
        g.achievements = {"first_sale"};
        g.hints_seen = {"map"};
        g.research[0]->state = VMResearch::IN_PROGRESS;
        g.research[0]->progress_hours = 0.5;
        return g.serialize();
    }

    // One whole day; its end writes the save.
    void play_a_day() {
        for (int i = 0; i < Econ::SLOT_COUNT; ++i) services_->economy.advance_slot();
        game().collect_income();
        saver().save_game();
    }

};

enum class Outcome { Loads, KeptAside, KeptAsOld };

// A version that is a number below 3 marks an older game, kept under its version's name; any
// other readable value loads; a file that is no object at all, or nests deeper than any save, is
// unreadable and kept.
Outcome expected_outcome(const Json::json_pointer& at, const std::string& text) {
    const Json value = Json::parse(text, nullptr, false);
    if (text.size() > 2 * JsonRead::MAX_DEPTH && text.find(std::string(JsonRead::MAX_DEPTH, '[')) != std::string::npos)
        return Outcome::KeptAside;
    if (at.empty()) return value.is_object() ? Outcome::KeptAsOld : Outcome::KeptAside;
    if (at.to_string() != "/version") return Outcome::Loads;
    if (!value.is_number()) return Outcome::KeptAside;
    return value.get<double>() < 3.0 ? Outcome::KeptAsOld : Outcome::Loads;
}

// One hostile value per run, put in every place of the record in turn.
class SaveHostileValue : public SaveHostile, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(SaveHostileValue, AnywhereLeavesAPlayableGameAndLosesNoFile) {
    const Hostile& hostile = hostile_values()[GetParam()];
    const Json record = rich_record();
    std::vector<Json::json_pointer> places;
    collect_places(record, Json::json_pointer(), places);
    ASSERT_GT(places.size(), 80u) << "the walk must reach inside machines, staff, research and histories";

    int tried = 0;
    for (const Json::json_pointer& at : places) {
        {
            SCOPED_TRACE(at.to_string() + " = " + hostile.name);
            const QByteArray bytes = QByteArray::fromStdString(with_value(record, at, hostile.text));
            QFile::remove(path("save.json.broken"));
            for (const QString& old : QDir(dir_.path()).entryList({"save.json.v*"})) QFile::remove(path() + old.mid(9));
            write_file(path(), bytes);
            ++tried;

            restart();
            testing::internal::CaptureStderr();
            const bool loaded = saver().load_game();
            testing::internal::GetCapturedStderr();

            switch (expected_outcome(at, hostile.text)) {
                case Outcome::Loads:
                    ASSERT_TRUE(loaded);
                    break;
                case Outcome::KeptAside:
                    ASSERT_FALSE(loaded);
                    EXPECT_FALSE(QFile::exists(path()));
                    EXPECT_TRUE(read_file(path("save.json.broken")) == bytes) << "kept byte for byte";
                    break;
                case Outcome::KeptAsOld: {
                    ASSERT_FALSE(loaded);
                    EXPECT_FALSE(QFile::exists(path()));
                    const QStringList old = QDir(dir_.path()).entryList({"save.json.v*"});
                    ASSERT_EQ(old.size(), 1);
                    EXPECT_TRUE(read_file(dir_.filePath(old[0])) == bytes) << "kept byte for byte";
                    break;
                }
            }
            game().ensure_loaded();
            expect_sane(game());
            if (HasFatalFailure()) return;

            play_a_day();
            expect_sane(game());
            restart();
            ASSERT_TRUE(saver().load_game()) << "the game written after the hostile load must load again";
            expect_sane(game());
            if (HasFatalFailure()) return;
        }
    }
    std::printf("[ hostile  ] %d malformed save files tried with %s\n", tried, hostile.name);
}

INSTANTIATE_TEST_SUITE_P(Values, SaveHostileValue, ::testing::Range<std::size_t>(0, hostile_values().size()),
                         [](const auto& info) { return std::string(hostile_values()[info.param].name); });

// Files that are not a save at all: each is kept byte for byte and a new game starts.
TEST_F(SaveHostile, WholeFilesThatAreNoSaveAreKeptAndANewGameStarts) {
    const std::string good = rich_record().dump(1, '\t');
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) binary.append(static_cast<char>((i * 7919 + 13) & 0xff));
    QByteArray bad_utf8 = QByteArray::fromStdString(good);
    bad_utf8.replace("Иван", "\xff\xfe\xc3");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"only_spaces", "  \n\t "},
        {"binary", binary},
        {"nul_bytes", QByteArray(512, '\0')},
        {"invalid_utf8_in_a_name", bad_utf8},
        {"deep_lists", QByteArray::fromStdString(deep_lists(DEEP))},
        {"deep_objects_cut_short", QByteArray::fromStdString([] {
             std::string s = "{\"version\": 3, \"a\": ";
             for (int i = 0; i < DEEP; ++i) s += "{\"a\":";
             return s + "1";
         }())},
        {"deep_unclosed", QByteArray::fromStdString(std::string(DEEP, '['))},
        {"two_saves", QByteArray::fromStdString(good + good)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("save.json.broken"));
        write_file(path(), c.bytes);

        restart();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(saver().load_game());
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_TRUE(QFile::exists(path("save.json.broken")));
        EXPECT_TRUE(read_file(path("save.json.broken")) == c.bytes) << "kept byte for byte";

        game().ensure_loaded();
        expect_sane(game());
        EXPECT_EQ(game().day, 1);
        play_a_day();
        EXPECT_TRUE(read_file(path("save.json.broken")) == c.bytes) << "a later save must not touch the kept file";
    }
}

// A readable save may carry a nested value under a key the game does not know; it loads and the
// value is simply not kept. One nested deeper than any save could be is no save of ours: kept aside.
TEST_F(SaveHostile, NestedValueUnderAnUnknownKeyLoadsWithinTheDepthLimit) {
    for (const int depth : {JsonRead::MAX_DEPTH - 1, JsonRead::MAX_DEPTH, DEEP}) {
        SCOPED_TRACE(depth);
        QFile::remove(path("save.json.broken"));
        std::string text = rich_record().dump(1, '\t');
        text.insert(text.rfind('}'), ",\"extra\": " + deep_lists(depth));
        write_file(path(), QByteArray::fromStdString(text));
        restart();
        testing::internal::CaptureStderr();
        const bool loaded = saver().load_game();
        testing::internal::GetCapturedStderr();
        // The record itself is one level.
        if (depth < JsonRead::MAX_DEPTH) {
            ASSERT_TRUE(loaded);
            expect_sane(game());
            play_a_day();
            EXPECT_FALSE(read_file(path()).contains("extra"));
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(read_file(path("save.json.broken")), QByteArray::fromStdString(text));
        }
    }
}

// A directory where the save should be, with a file inside: the load refuses it and nothing in it
// is lost; the game plays on and saves beside it.
TEST_F(SaveHostile, DirectoryInThePlaceOfTheSaveKeepsItsContents) {
    ASSERT_TRUE(QDir().mkpath(path()));
    write_file(path() + "/inside.txt", "keep me");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(saver().load_game());
    testing::internal::GetCapturedStderr();
    game().ensure_loaded();
    expect_sane(game());
    play_a_day();

    const QString kept = QFile::exists(path() + "/inside.txt") ? path() + "/inside.txt"
                                                                : path("save.json.broken") + "/inside.txt";
    EXPECT_EQ(read_file(kept), "keep me");
}

}  // namespace
