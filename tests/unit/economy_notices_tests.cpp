/*
 * Checks which notices the economy posts, with what text and machine, and how the game keeps them.
 * A slot step compares the machines with what earlier steps saw, so a notice marks a change and
 * not a lasting state; the tests of a stop therefore take a step first to record the machines as
 * working. Notices reach the tests through the notice_posted signal, which fills posted_, while
 * the game holds its own list of the newest ones for the save.
 */
#include "core/money.h"
#include "economy_fixture.h"

namespace bodro::test {
namespace {

class NoticesTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The reward for a first sale would move the money that some tests compare.
        game().achievements.insert("first_sale");
        // The first test takes five steps at four to a day, so it passes a day's end, where an
        // event's notice would upset the counts.
        seed_for_no_event();
        // SetUp runs again inside one test, so the notices of the case before have to go.
        posted_.clear();
        QObject::connect(&game(), &GameState::notice_posted, &game(),
                         [this](const Notice& n) { posted_.push_back(n); });
    }

    // Keeps the posting order, so one comparison checks both number and sequence.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const Notice& n : posted_) out.push_back(n.kind);
        return out;
    }

    std::vector<Notice> posted_;
};

TEST_F(NoticesTest, AMachineThatRunsOutOrBreaksIsToldOnceWithItsAddress) {
    const std::string address = game().location(m1().location_id)->data->title;
    econ().advance_slot();  // seen working
    ASSERT_TRUE(posted_.empty());

    m1().stock[CUP] = 0;
    // The first of these two steps sees the stop and posts; the second finds the machine still
    // stopped and stays silent.
    econ().advance_slot();
    econ().advance_slot();
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0].kind, "machine_empty");
    EXPECT_EQ(posted_[0].text, "☕ Автомат пуст: " + address);
    EXPECT_EQ(posted_[0].machine_id, "m1");
    EXPECT_EQ(econ().stopped_count(), 1);

    // Working again, then broken: a new notice.
    m1().stock.fill(50);
    econ().advance_slot();
    // The working step just before is what makes this a fresh stop.
    m1().condition = Econ::BROKEN_THRESHOLD - 1.0;
    econ().advance_slot();
    ASSERT_EQ(posted_.size(), 2u);
    EXPECT_EQ(posted_[1].text, "🔧 Автомат сломан: " + address);
    // The game's list and the signal carry the same notices in the same order.
    EXPECT_EQ(game().notices, posted_);
}

TEST_F(NoticesTest, SeveralMachinesStoppingAtOnceMakeOneNotice) {
    // Six machines and m1 make seven, just enough for the two cases to stop 2 and then 5.
    for (const char* point : {"p1", "p2", "p3", "p4", "p5", "p6"}) add_machine(point)->stock.fill(50);
    m1().stock.fill(50);
    // Records all seven as working; a machine first seen stopped would post nothing.
    econ().advance_slot();
    struct Case {
        int stopping;
        std::string text;
    };
    // Runs on across the cases, so the second stops machines 2 to 6 while 0 and 1 are still down.
    // The expected 5, not 7, shows that only new stops are counted.
    std::size_t next = 0;
    for (const Case& c : {Case{2, "2 автомата не работают"}, Case{5, "5 автоматов не работают"}}) {
        posted_.clear();
        for (int i = 0; i < c.stopping; ++i) game().machines[next++]->stock[COFFEE] = 0;
        econ().advance_slot();
        ASSERT_EQ(posted_.size(), 1u) << c.text;
        EXPECT_EQ(posted_[0].kind, "machines_down");
        EXPECT_EQ(posted_[0].text, c.text);
        // A joint notice points to no single machine.
        EXPECT_TRUE(posted_[0].machine_id.empty());
    }
}

TEST_F(NoticesTest, ABoughtOrLoadedMachineIsNotNewsWhateverItsState) {
    m1().stock.fill(0);
    econ().advance_slot();  // m1 empty since the game began
    add_machine("p1");      // bought empty
    econ().advance_slot();
    EXPECT_TRUE(posted_.empty());
    // The count covers machines that are stopped now, whether or not a notice told of them.
    EXPECT_EQ(econ().stopped_count(), 2);
}

TEST_F(NoticesTest, MoneyBelowZeroIsToldOnceADay) {
    m1().stock.fill(1000);  // no empty machine in the way
    econ().advance_slot();
    game().money = -10.0;
    // A step's sales go to accumulated income, so they do not lift money back above zero.
    econ().advance_slot();
    econ().advance_slot();
    ASSERT_EQ(kinds(), std::vector<std::string>{"money_below_zero"});
    // The amount is written with the Unicode minus sign U+2212, not with a hyphen.
    EXPECT_EQ(posted_[0].text, "💸 Деньги ниже нуля: \u221210 ₽");

    // Back above zero and down again the same day: nothing new.
    game().money = 100.0;
    econ().advance_slot();
    game().money = -5.0;
    econ().advance_slot();
    EXPECT_EQ(posted_.size(), 1u);
}

TEST_F(NoticesTest, AJobThatCannotBePaidSaysSoAndChangesNothing) {
    struct Case {
        Task task;
        std::string text;
    };
    for (const Case& c : {Case{Task::REFILL, "Не хватает денег: пополнение не выполнено"},
                          Case{Task::REPAIR, "Не хватает денег: ремонт не выполнен"}}) {
        // A new start per case, so that posted_[0] below cannot be the notice of the case before.
        SetUp();
        m1().stock = {1, 2, 3, 4};
        m1().condition = 50.0;
        game().money = 1.0;
        if (c.task == Task::REFILL) econ().start_refill("m1");
        else econ().start_repair("m1");
        // A refill takes one step and a repair from condition 50 takes two, so three are enough.
        // The busy check ends the loop at the step in which the job fails.
        for (int i = 0; i < 3 && m1().is_busy(); ++i) econ().advance_slot();
        ASSERT_FALSE(posted_.empty());
        EXPECT_EQ(posted_[0].kind, "job_failed");
        EXPECT_EQ(posted_[0].text, c.text);
        EXPECT_EQ(posted_[0].machine_id, "m1");
        EXPECT_DOUBLE_EQ(game().money, 1.0);
    }
}

// A refill with nothing to add is dropped at the start, without a signal. The repair that follows
// shows that a full stock holds back refills only.
TEST_F(NoticesTest, ARefillOfAFullMachineStartsNoJob) {
    m1().fill_stock(econ().daily_prices());
    auto changed = count(&GameState::machines_changed);
    econ().start_refill("m1");
    EXPECT_FALSE(m1().is_busy());
    EXPECT_EQ(changed->count, 0);
    m1().condition = 40.0;
    econ().start_repair("m1");
    EXPECT_EQ(m1().task.type, Task::REPAIR);
}

TEST_F(NoticesTest, EventsCarryTheirAmountAndResearchItsTitle) {
    game().money = 1000.0;
    shared_rng().seed(1);
    // Roll until a theft: its loss is in the notice.
    for (int i = 0; i < 500 && (posted_.empty() || game().active_event.effect != "theft"); ++i) {
        // Clearing before each roll leaves just the last roll's notice. The 500 rolls are a bound,
        // and the assertion after the loop catches a run without a theft.
        posted_.clear();
        econ().roll_event();
    }
    ASSERT_EQ(game().active_event.effect, "theft");
    const double loss = game().active_event.amount("loss", 0.0);
    ASSERT_EQ(posted_.size(), 1u);
    // The loss is stored as a positive amount, so it is negated to get the minus sign.
    EXPECT_EQ(posted_[0].text, "⚠ " + game().active_event.title + ": " + signed_roubles(-loss));

    posted_.clear();
    research_done(game().research.front()->data->id);
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0].text, "🔬 Исследование завершено: " + game().research.front()->data->title);
}

TEST_F(NoticesTest, TheListKeepsTheNewestFiftyAndSurvivesASaveWhileAnOldSaveHasNone) {
    // Numbers 0 to 59 meet a limit of 50: the ten oldest fall out and n10 becomes the first. The
    // alternating ids put both an empty and a filled machine id through the save.
    for (int i = 0; i < 60; ++i) game().post_notice("event", "n" + std::to_string(i), i % 2 ? "m1" : "");
    ASSERT_EQ(game().notices.size(), GameState::NOTICE_LIMIT);
    EXPECT_EQ(game().notices.front().text, "n10");
    const std::vector<Notice> kept = game().notices;

    Json record = game().serialize();
    // Empties the list, so that what is compared after loading can only come from the record.
    game().new_game();
    EXPECT_TRUE(game().notices.empty());
    game().deserialize(record);
    EXPECT_EQ(game().notices, kept);

    // A save from before the list, and one whose list is damaged, load without a loss elsewhere.
    const double money = game().money;
    record.erase("notices");
    game().deserialize(record);
    EXPECT_TRUE(game().notices.empty());
    EXPECT_DOUBLE_EQ(game().money, money);
    // The number, the string and the object without a text are dropped. The last entry is kept,
    // with its day of -3 raised to 0.
    record["notices"] = Json::array({7, "x", Json::object(), Json{{"text", "ok"}, {"day", -3}}});
    game().deserialize(record);
    ASSERT_EQ(game().notices.size(), 1u);
    EXPECT_EQ(game().notices[0].day, 0);
}

// Rounding comes before the choice of sign: -0.3 becomes 0 and loses its minus, and zero gets no
// plus.
TEST(SignedRoubles, SignsAndRounding) {
    struct Case {
        double amount;
        const char* text;
    };
    for (const Case& c : {Case{-1503.4, "\u22121503 ₽"}, Case{500.0, "+500 ₽"}, Case{-0.3, "0 ₽"}, Case{0.0, "0 ₽"}})
        EXPECT_EQ(signed_roubles(c.amount), c.text) << c.amount;
}

}  // namespace
}  // namespace bodro::test
