// The game saves when it is ended or sent away: a real process is ended by a signal or by closing
// its window, or suspended, and the save it leaves holds what was done just before (a price set
// while the game was paused, with no day end since).
#include <signal.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <ostream>
#include <string>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace bodro::e2e {
namespace {

#ifdef BODRO_QUIT_DRIVER

class QuitSave : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    void start(double price) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child_.setProcessEnvironment(env);
        child_.start(BODRO_QUIT_DRIVER, {dir_.path(), QString::number(price)});
        ASSERT_TRUE(child_.waitForStarted(10000));
        ASSERT_TRUE(wait_for("ready"));
    }

    bool wait_for(const QByteArray& line) {
        while (!output_.contains(line + "\n")) {
            if (!child_.waitForReadyRead(20000)) return false;
            output_ += child_.readAllStandardOutput();
        }
        return true;
    }

    void send(const QByteArray& command) { child_.write(command + "\n"); }

    // The price of the first machine in save.json; -1 when there is no save.
    double saved_price() const {
        QFile file(dir_.filePath("save.json"));
        if (!file.open(QIODevice::ReadOnly)) return -1.0;
        const auto save = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
        if (!save.is_object() || !save["machines"].is_array() || save["machines"].empty()) return -1.0;
        return save["machines"][0].value("price", -1.0);
    }

    nlohmann::json saved() const {
        QFile file(dir_.filePath("save.json"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    }

    QTemporaryDir dir_;
    QProcess child_;
    QByteArray output_;
};

// A process stopped and continued (Ctrl-Z, a paused machine, a phone freezing a background app)
// must not play the stop out slot by slot: the slots it runs are those of the time it really ran,
// and the stop is settled as time away (income only), as a closed game would be.
TEST_F(QuitSave, AStoppedProcessPlaysOnlyTheTimeItRan) {
    using Clock = std::chrono::steady_clock;
    constexpr int STOP_SECONDS = 8;  // two slots, were it played out
    start(100.0);
    const Clock::time_point began = Clock::now();
    send("play");
    ASSERT_TRUE(wait_for("playing"));
    const pid_t pid = static_cast<pid_t>(child_.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const Clock::time_point stopped = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(STOP_SECONDS));
    const Clock::time_point continued = Clock::now();
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    // The first frame after the stop settles it and says so.
    child_.setReadChannel(QProcess::StandardError);
    QByteArray errors;
    while (!errors.contains("settled as time away") && child_.waitForReadyRead(20000))
        errors += child_.readAllStandardError();
    ASSERT_TRUE(errors.contains("settled as time away")) << errors.toStdString();
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(child_.waitForFinished(20000));
    const double ran = std::chrono::duration<double>((stopped - began) + (Clock::now() - continued)).count();

    const nlohmann::json save = saved();
    ASSERT_TRUE(save.is_object());
    const int played = save.value("day", 1) * 4 + save.value("slot", 0) - 4;
    EXPECT_LE(played, static_cast<int>(ran / 4.0)) << "ran " << ran << " s outside the stop";
    EXPECT_GT(save.value("accumulated_income", 0.0), 0.0) << "the stop was credited";
}

TEST_F(QuitSave, SignalsAndTheWindowClosingSaveWhatWasJustDone) {
    struct Case {
        const char* name;
        int signal;  // 0: the window is closed instead
    };
    const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"window closed", 0}};
    double price = 91.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir_.filePath("save.json"));
        output_.clear();
        price += 3.0;
        // A child that did not start has process id 0, and kill(0) would signal this test's
        // whole process group: stop here instead.
        ASSERT_NO_FATAL_FAILURE(start(price));
        ASSERT_GT(child_.processId(), 0);
        EXPECT_EQ(saved_price(), -1.0) << "nothing saved before the end";
        if (c.signal)
            ::kill(static_cast<pid_t>(child_.processId()), c.signal);
        else
            send("close");
        ASSERT_TRUE(child_.waitForFinished(20000));
        EXPECT_EQ(child_.exitStatus(), QProcess::NormalExit) << "ended by the signal, not by the game";
        EXPECT_EQ(child_.exitCode(), 0);
        EXPECT_DOUBLE_EQ(saved_price(), price);
    }
}

// What a shell does to an app it sends away: a phone's system suspends it, a Linux phone's
// Wayland shell only makes it inactive, a desktop minimises its window.
struct Departure {
    const char* name;
    const char* command;
};

void PrintTo(const Departure& departure, std::ostream* out) { *out << departure.name; }

class QuitSaveDeparture : public QuitSave, public ::testing::WithParamInterface<Departure> {};

TEST_P(QuitSaveDeparture, SavesWhatWasDoneBefore) {
    const Departure departure = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(120.0));
    send(departure.command);
    ASSERT_TRUE(wait_for(departure.name));
    EXPECT_DOUBLE_EQ(saved_price(), 120.0);
    // A later change is saved by the next departure, here a kill the game cannot see coming:
    // what the departure saved is what remains.
    send("price 130");
    ASSERT_TRUE(wait_for("priced"));
    child_.kill();
    child_.waitForFinished(10000);
    EXPECT_DOUBLE_EQ(saved_price(), 120.0);
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitSaveDeparture,
                         ::testing::Values(Departure{"suspended", "suspend"}, Departure{"inactive", "inactive"},
                                           Departure{"minimised", "minimise"}),
                         [](const ::testing::TestParamInfo<Departure>& info) { return std::string(info.param.name); });

#endif

}  // namespace
}  // namespace bodro::e2e
