/*
 * Drives AdManager with a scripted AdSdk, a clock the test sets and a scheduler that only records,
 * so no test waits for real time. A request made through the manager leaves either a simulated
 * wait in timers_ or a callback stored in the fake SDK. The test then completes it with
 * run_timers(), or by calling that callback or the SDK listener itself. The outcome is read from
 * the collected answers, the signal counts, the fake's counters and the pause state of the game.
 * make() or make_ready() has to run first in a test, because they set ads_ and sdk_.
 */
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "services/ad_manager.h"
#include "services/data_dir.h"
#include "services/game_state.h"

namespace bodro {
namespace {

// The cooldown test adds offsets to this value. A double near 1.7e9 still resolves well under a
// microsecond, so 299.9 s and 300 s after it stay distinct.
constexpr double T0 = 1.7e9;  // a realistic Unix time

// A scripted SDK: it records what was asked and lets the test complete the waits.
class FakeSdk : public AdSdk {
public:
    bool enabled = true;
    // "unset" is a marker: if it is still there, set_analytics_key() was never called, which is
    // how the disabled-SDK test knows the SDK was left alone.
    QString analytics_key = "unset", banner_id, fullscreen_id, rewarded_id;
    Listener listener;
    // Kept instead of called, so the test decides when initialisation ends and with what result.
    // Being non-empty also proves that initialise() was reached.
    std::function<void(bool)> init_done;
    QString error = "no fill";

    // Set by the tests only; completing a load callback does not change them. An advert loaded on
    // demand is therefore expected to be shown on the strength of the callback, while its flag
    // still reads false.
    bool banner_loaded = false, fullscreen_loaded = false, rewarded_loaded = false;
    // One slot per kind of advert: a second load overwrites the callback of the first, so repeated
    // loads have to be noticed through a counter such as banner_loads.
    std::function<void()> banner_load_done, fullscreen_load_done;
    std::function<void(bool)> rewarded_load_done;
    int banner_loads = 0, banner_shows = 0, banner_hides = 0, fullscreen_shows = 0, rewarded_shows = 0;

    bool is_enabled() const override { return enabled; }
    void set_analytics_key(const QString& k) override { analytics_key = k; }
    void set_banner_id(const QString& id) override { banner_id = id; }
    void set_fullscreen_id(const QString& id) override { fullscreen_id = id; }
    void set_rewarded_id(const QString& id) override { rewarded_id = id; }
    void set_listener(Listener l) override { listener = std::move(l); }
    void initialise(std::function<void(bool)> done) override { init_done = std::move(done); }
    QString last_error() const override { return error; }
    bool is_banner_loaded() const override { return banner_loaded; }
    void load_banner(std::function<void()> done) override {
        ++banner_loads;
        banner_load_done = std::move(done);
    }
    void show_banner() override { ++banner_shows; }
    void hide_banner() override { ++banner_hides; }
    bool is_fullscreen_loaded() const override { return fullscreen_loaded; }
    void load_fullscreen(std::function<void()> done) override { fullscreen_load_done = std::move(done); }
    void show_fullscreen() override { ++fullscreen_shows; }
    bool is_rewarded_loaded() const override { return rewarded_loaded; }
    void load_rewarded(std::function<void(bool)> done) override { rewarded_load_done = std::move(done); }
    void show_rewarded() override { ++rewarded_shows; }
};

// A plain aggregate, so that assigning {} sets every counter back to zero between table cases.
struct Signals {
    int granted = 0, failed = 0, shown = 0, closed = 0, banner_shown = 0, banner_hidden = 0;
};

// GoogleTest builds a new fixture object for each TEST_F, so the counters and lists start empty
// there. Calling make() again inside one test replaces the manager but keeps results_, sig_,
// timers_ and now_.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable may be inherited from the shell that started the tests, and its mere
        // presence puts a new manager into capture mode, where requests are refused.
        qunsetenv("BODRO_CAPTURE");
        ASSERT_TRUE(dir_.isValid());
        // Done before the game state is created, so that its constructor already runs with the
        // temporary folder as the data directory.
        set_data_dir(dir_.path());
        game_ = std::make_unique<GameState>();
    }
    // The environment belongs to the whole process, so a value set by one test would otherwise
    // reach whatever runs after it.
    void TearDown() override { qunsetenv("BODRO_CAPTURE"); }

    // sdk == nullptr: the desktop stand-in, every advert simulated.
    AdManager& make(std::unique_ptr<FakeSdk> sdk = nullptr) {
        // Read before the move below, which leaves sdk empty. sdk_ does not own the fake; the
        // pointer is handed over to the manager and is to be used only while that manager lives.
        sdk_ = sdk.get();
        // A second call builds the new manager first and then destroys the old one, so references
        // returned by an earlier make() are dead from here on.
        ads_ = std::make_unique<AdManager>(*game_, std::move(sdk));
        // now_ is read at each call, so a test moves the clock just by assigning to it.
        ads_->set_clock([this] { return now_; });
        ads_->set_scheduler([this](int ms, QObject* context, std::function<void()> action) {
            timers_.push_back({ms, context, std::move(action)});
        });
        AdManager* a = ads_.get();
        // Connected after construction, so a signal emitted inside the constructor would not be
        // counted.
        QObject::connect(a, &AdManager::rewarded_granted, [this] { ++sig_.granted; });
        QObject::connect(a, &AdManager::rewarded_failed, [this] { ++sig_.failed; });
        QObject::connect(a, &AdManager::interstitial_shown, [this] { ++sig_.shown; });
        QObject::connect(a, &AdManager::interstitial_closed, [this] { ++sig_.closed; });
        QObject::connect(a, &AdManager::banner_shown, [this] { ++sig_.banner_shown; });
        QObject::connect(a, &AdManager::banner_hidden, [this] { ++sig_.banner_hidden; });
        return *a;
    }
    // A fake SDK whose initialisation has already succeeded.
    AdManager& make_ready() {
        AdManager& a = make(std::make_unique<FakeSdk>());
        // Calls the stored callback by hand. It is there only because the fake is enabled by
        // default, and the manager hands it over while make() runs.
        sdk_->init_done(true);
        return a;
    }

    // Lets the simulated waits elapse, as the Qt timers would.
    void run_timers() {
        // The due timers are taken out before they run. An action that schedules another wait then
        // adds to timers_ for the next call instead of growing the vector being looped over.
        auto due = std::move(timers_);
        timers_.clear();
        for (auto& t : due)
            if (t.context) t.action();
    }

    // Every callback made here appends to the same results_, so the order of answers across
    // several requests can be checked too.
    std::function<void(bool)> recorder() {
        return [this](bool granted) { results_.push_back(granted); };
    }

    struct Timer {
        // QPointer turns null when the object is destroyed, which lets run_timers() skip the
        // action as a Qt timer with a dead context would.
        int ms;
        QPointer<QObject> context;
        std::function<void()> action;
    };

    QTemporaryDir dir_;
    // Declared before ads_, because members are destroyed in reverse order and the manager was
    // built on a reference to this object.
    std::unique_ptr<GameState> game_;
    std::unique_ptr<AdManager> ads_;
    FakeSdk* sdk_ = nullptr;
    double now_ = T0;
    std::vector<Timer> timers_;
    std::vector<bool> results_;
    Signals sig_;
};

// ---- simulated adverts (no usable SDK) ----

TEST_F(AdsTest, SimulatedRewardedPausesTheClockThenGrants) {
    AdManager& ads = make();
    ads.show_rewarded(recorder());
    EXPECT_TRUE(game_->is_paused());
    EXPECT_TRUE(results_.empty()) << "granted only after the advert ran";
    ASSERT_EQ(timers_.size(), 1u);
    // The length is checked as a requested number of milliseconds; nothing sleeps.
    EXPECT_EQ(timers_[0].ms, 1500);

    run_timers();
    EXPECT_FALSE(game_->is_paused());
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_EQ(sig_.granted, 1);
    EXPECT_FALSE(ads.is_busy());
}

TEST_F(AdsTest, SecondRewardedWhileOneRunsIsRefusedAtOnce) {
    AdManager& ads = make();
    ads.show_rewarded(recorder());
    ads.show_rewarded(recorder());
    // The refusal arrives before any timer has run, and the pause checked next shows that it did
    // not end the advert in progress.
    EXPECT_EQ(results_, std::vector<bool>{false});
    EXPECT_TRUE(game_->is_paused());
    run_timers();
    EXPECT_EQ(results_, (std::vector<bool>{false, true}));
    EXPECT_FALSE(game_->is_paused());
    // Free again once the first has ended.
    ads.show_rewarded(recorder());
    run_timers();
    EXPECT_EQ(results_.back(), true);
}

// The end of an advert has to bring back the pause state found at its start, not simply unpause.
// Here the game was paused before the request, so it must still be paused after both kinds of
// advert.
TEST_F(AdsTest, GamePausedByThePlayerStaysPaused) {
    AdManager& ads = make();
    game_->pause_ticks(true);
    ads.show_rewarded(recorder());
    run_timers();
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_TRUE(game_->is_paused());

    ads.show_interstitial();
    run_timers();
    EXPECT_EQ(sig_.closed, 1);
    EXPECT_TRUE(game_->is_paused());
}

TEST_F(AdsTest, CompletionIsDroppedWhenItsContextIsGoneButTheRewardIsNot) {
    AdManager& ads = make();
    auto screen = std::make_unique<QObject>();
    int rewards = 0;
    // The first callback is tied to screen, the last one is not. They are passed separately so
    // that closing a screen loses only the answer meant for it.
    ads.show_rewarded(recorder(), screen.get(), [&rewards] { ++rewards; });
    // The screen dies while the wait is still queued. run_timers() skips timers whose context is
    // gone, so the checks below also prove that the wait was not scheduled on the screen itself.
    screen.reset();
    run_timers();
    EXPECT_TRUE(results_.empty());
    EXPECT_EQ(rewards, 1) << "the player watched the advert";
    // The advert itself still ends properly.
    EXPECT_EQ(sig_.granted, 1);
    EXPECT_FALSE(game_->is_paused());
    EXPECT_FALSE(ads.is_busy());

    // A living context gets its answer.
    QObject alive;
    ads.show_rewarded(recorder(), &alive);
    run_timers();
    EXPECT_EQ(results_, std::vector<bool>{true});
}

TEST_F(AdsTest, SimulatedInterstitialPausesForTwoSeconds) {
    AdManager& ads = make();
    ads.show_interstitial();
    // Shown is announced within the request, closed only once the wait is over.
    EXPECT_EQ(sig_.shown, 1);
    EXPECT_EQ(sig_.closed, 0);
    EXPECT_TRUE(game_->is_paused());
    ASSERT_EQ(timers_.size(), 1u);
    EXPECT_EQ(timers_[0].ms, 2000);
    run_timers();
    EXPECT_EQ(sig_.closed, 1);
    EXPECT_FALSE(game_->is_paused());
}

TEST_F(AdsTest, InterstitialCooldownOnRealTime) {
    AdManager& ads = make();
    struct Step {
        double at;  // seconds after T0
        bool shown;
    };
    // The first of the run is never held back; then at least 300 s from the last one shown.
    const Step steps[] = {{0.0, true}, {10.0, false}, {299.9, false}, {300.0, true}, {599.0, false},
                          {600.5, true}};
    // The limit counts from the last advert shown and includes exactly 300 s. At 299.9 the request
    // is refused, and at 300.0 it passes although the refusal was 0.1 s earlier, so refusals do
    // not restart the wait. Then 599.0 is only 299 s after 300.0, while 600.5 is 300.5 s after it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        now_ = T0 + s.at;
        // The counter runs on across the steps, so each step compares only its own increase.
        const int before = sig_.shown;
        ads.show_interstitial();
        EXPECT_EQ(sig_.shown - before, s.shown ? 1 : 0);
        // A refused interstitial must leave the game running, so the pause state has to match the
        // outcome.
        EXPECT_EQ(game_->is_paused(), s.shown);
        // Ends the advert just shown, so that the next step meets the cooldown and not a manager
        // that is still busy.
        run_timers();
    }
}

TEST_F(AdsTest, SimulatedBannerFlags) {
    AdManager& ads = make();
    ads.show_banner();
    EXPECT_TRUE(ads.is_banner_visible());
    EXPECT_TRUE(ads.banner_wanted());
    ads.show_banner();
    EXPECT_EQ(sig_.banner_shown, 1) << "a second request changes nothing";

    ads.hide_banner();
    EXPECT_FALSE(ads.is_banner_visible());
    EXPECT_FALSE(ads.banner_wanted());
    ads.hide_banner();
    EXPECT_EQ(sig_.banner_hidden, 2) << "hiding is announced every time";

    ads.show_banner();
    EXPECT_TRUE(ads.is_banner_visible());
    EXPECT_EQ(sig_.banner_shown, 2);
    // Pending stands for a request waiting on initialisation, which does not arise with simulated
    // banners.
    EXPECT_FALSE(ads.banner_pending());
}

// ---- capture mode ----

TEST_F(AdsTest, CaptureModeFromTheEnvironmentRefusesEverything) {
    qputenv("BODRO_CAPTURE", "");  // defined counts, whatever the value
    // Capture surrounds the construction because that is when the message is printed.
    testing::internal::CaptureStdout();
    AdManager& ads = make(std::make_unique<FakeSdk>());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[AdManager] режим съёмки — реклама отключена\n");
    ASSERT_TRUE(ads.capture_mode());
    EXPECT_TRUE(sdk_->init_done) << "the SDK is still initialised";
    sdk_->init_done(true);

    ads.show_rewarded(recorder());
    ads.show_interstitial();
    ads.show_banner();
    // The rewarded request still gets its answer, a refusal, so a caller waiting for the callback
    // is not left hanging.
    EXPECT_EQ(results_, std::vector<bool>{false});
    EXPECT_FALSE(game_->is_paused());
    EXPECT_TRUE(timers_.empty());
    EXPECT_EQ(sig_.shown + sig_.banner_shown + sig_.granted, 0);
    EXPECT_FALSE(ads.is_banner_visible());
    EXPECT_EQ(sdk_->rewarded_shows + sdk_->fullscreen_shows + sdk_->banner_shows, 0);
    // Not even a load may be started, although the SDK has just reported success.
    EXPECT_FALSE(sdk_->banner_load_done || sdk_->rewarded_load_done || sdk_->fullscreen_load_done);
}

TEST_F(AdsTest, CaptureModeSetByTheCaptureRun) {
    testing::internal::CaptureStdout();
    AdManager& ads = make();
    // Without the environment variable construction prints nothing and capture mode is off;
    // set_capture() then switches it on for a manager that already exists.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(ads.capture_mode());
    ads.set_capture(true);
    ads.show_rewarded(recorder());
    ads.show_interstitial();
    EXPECT_EQ(results_, std::vector<bool>{false});
    EXPECT_FALSE(game_->is_paused());
    EXPECT_TRUE(timers_.empty());
}

// ---- with the SDK ----

TEST_F(AdsTest, StartUpHandsTheSettingsAndLogsTheInitialisation) {
    auto sdk = std::make_unique<FakeSdk>();
    AdManager& ads = make(std::move(sdk));
    EXPECT_EQ(sdk_->analytics_key, "");
    // Compared with the manager's own members, so the test holds whatever ids are configured.
    EXPECT_EQ(sdk_->banner_id, ads.banner_id);
    EXPECT_EQ(sdk_->fullscreen_id, ads.interstitial_id);
    EXPECT_EQ(sdk_->rewarded_id, ads.rewarded_id);
    ASSERT_TRUE(sdk_->init_done);
    // Asking for initialisation is not enough; sdk_ok() turns true only when the callback reports
    // success.
    EXPECT_FALSE(ads.sdk_ok());

    testing::internal::CaptureStdout();
    sdk_->init_done(true);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the text free.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("[AdManager] ", 0), 0u);
    EXPECT_TRUE(ads.sdk_ok());

    // Replaces the first manager, so ads must not be used below, and sdk_ now points to the second
    // fake.
    AdManager& failing = make(std::make_unique<FakeSdk>());
    testing::internal::CaptureStderr();
    sdk_->init_done(false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("[AdManager] ", 0), 0u);
    EXPECT_NE(err.find("no fill"), std::string::npos) << "the SDK's last error is reported";
    EXPECT_FALSE(failing.sdk_ok());
}

TEST_F(AdsTest, DisabledSdkIsLeftAloneAndAdvertsAreSimulated) {
    auto sdk = std::make_unique<FakeSdk>();
    sdk->enabled = false;
    AdManager& ads = make(std::move(sdk));
    // An empty callback means that initialise() was never called on the disabled SDK.
    EXPECT_FALSE(sdk_->init_done);
    EXPECT_EQ(sdk_->analytics_key, "unset");
    ads.show_rewarded(recorder());
    run_timers();
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_EQ(sdk_->rewarded_shows, 0);
}

TEST_F(AdsTest, RewardedOutcomesFromTheSdk) {
    enum Ev { LoadOk, LoadFail, Reward, Close, Error };
    struct Case {
        const char* name;
        bool preloaded;
        std::vector<Ev> events;
        std::vector<bool> results;
        int granted, failed, shows;
    };
    // Whichever final event comes first settles the request, and later ones must change nothing.
    // In "closed before the reward" Close gives false, and the Reward after it adds neither an
    // answer nor a grant. In "error while loading" Error ends the request, so the late LoadOk must
    // not show an advert: shows stays 0.
    const Case cases[] = {
        {"reward then close", true, {Reward, Close}, {true}, 1, 0, 1},
        {"error", true, {Error}, {false}, 0, 1, 1},
        {"closed before the reward", true, {Close, Reward}, {false}, 0, 1, 1},
        {"load fails", false, {LoadFail}, {false}, 0, 1, 0},
        {"loaded on demand", false, {LoadOk, Reward, Close}, {true}, 1, 0, 1},
        {"error while loading", false, {Error, LoadOk}, {false}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the answers, the counters and the pause state are reset
        // by hand before a new manager is made.
        results_.clear();
        sig_ = {};
        game_->pause_ticks(false);
        AdManager& ads = make_ready();
        sdk_->rewarded_loaded = c.preloaded;

        ads.show_rewarded(recorder());
        EXPECT_TRUE(game_->is_paused());
        EXPECT_TRUE(ads.is_busy());
        // A load is started exactly when no advert was ready. This also guarantees that the load
        // events below have a callback to call.
        EXPECT_EQ(static_cast<bool>(sdk_->rewarded_load_done), !c.preloaded);
        for (Ev e : c.events) {
            switch (e) {
                case LoadOk: sdk_->rewarded_load_done(true); break;
                case LoadFail: sdk_->rewarded_load_done(false); break;
                case Reward: sdk_->listener.rewarded("coins", 1); break;
                case Close: sdk_->listener.rewarded_closed(); break;
                case Error: sdk_->listener.rewarded_error("network"); break;
            }
        }
        EXPECT_EQ(results_, c.results);
        EXPECT_EQ(sig_.granted, c.granted);
        EXPECT_EQ(sig_.failed, c.failed);
        EXPECT_EQ(sdk_->rewarded_shows, c.shows);
        EXPECT_FALSE(game_->is_paused());
        EXPECT_FALSE(ads.is_busy());
        EXPECT_TRUE(timers_.empty()) << "nothing simulated once the SDK is ready";
    }
}

TEST_F(AdsTest, SdkRewardedRefusesASecondRequestAndDropsAGoneContext) {
    AdManager& ads = make_ready();
    sdk_->rewarded_loaded = true;
    auto card = std::make_unique<QObject>();
    int rewards = 0;
    const auto reward = [&rewards] { ++rewards; };
    // The request is still running when the next line asks again, so the second one meets a busy
    // manager. Both share the rewards counter, which would show a wrongly paid refusal.
    ads.show_rewarded(recorder(), card.get(), reward);
    ads.show_rewarded(recorder(), nullptr, reward);
    EXPECT_EQ(results_, std::vector<bool>{false});
    EXPECT_EQ(rewards, 0) << "a refused request earns nothing";
    EXPECT_EQ(sdk_->rewarded_shows, 1);

    card.reset();
    sdk_->listener.rewarded("coins", 1);
    // The single false is still the refused request's answer; nothing was added for the one that
    // succeeded.
    EXPECT_EQ(results_, std::vector<bool>{false}) << "the card is gone: its callback is dropped";
    EXPECT_EQ(rewards, 1) << "but the reward is the game's";
    EXPECT_EQ(sig_.granted, 1);
    EXPECT_FALSE(ads.is_busy());
    EXPECT_FALSE(game_->is_paused());
}

TEST_F(AdsTest, SdkInterstitialRunsUntilTheSdkClosesIt) {
    AdManager& ads = make_ready();
    ads.show_interstitial();
    // The pause starts with the request, while the advert is still loading, but the shown signal
    // waits for the actual display.
    EXPECT_TRUE(game_->is_paused());
    EXPECT_EQ(sdk_->fullscreen_shows, 0);
    EXPECT_EQ(sig_.shown, 0);
    ASSERT_TRUE(sdk_->fullscreen_load_done);
    sdk_->fullscreen_load_done();
    EXPECT_EQ(sdk_->fullscreen_shows, 1);
    EXPECT_EQ(sig_.shown, 1);
    EXPECT_TRUE(game_->is_paused());

    sdk_->listener.fullscreen_closed();
    EXPECT_EQ(sig_.closed, 1);
    EXPECT_FALSE(game_->is_paused());

    // Moves the clock by exactly the cooldown; without it the request would be refused before the
    // loaded flag mattered.
    now_ += 300.0;
    sdk_->fullscreen_loaded = true;
    ads.show_interstitial();
    EXPECT_EQ(sdk_->fullscreen_shows, 2) << "a loaded advert is shown at once";
}

TEST_F(AdsTest, BannerAskedForBeforeTheSdkIsReady) {
    struct Case {
        const char* name;
        bool hidden_meanwhile;
        bool init_ok;
        bool visible_after_init;
    };
    // The failing case has to stay last, because the checks after the loop go on with the manager
    // it leaves in ads_.
    const Case cases[] = {
        {"shown once initialised", false, true, true},
        {"withdrawn before", true, true, false},
        {"initialisation fails", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdManager& ads = make(std::make_unique<FakeSdk>());
        // With a banner already loaded, a successful initialisation can show it directly and no
        // load callback has to be completed.
        sdk_->banner_loaded = true;
        ads.show_banner();
        EXPECT_TRUE(ads.banner_pending());
        EXPECT_FALSE(ads.is_banner_visible());
        if (c.hidden_meanwhile) ads.hide_banner();
        // Swallows the error line the failing case logs; the text is dropped here because the
        // start-up test checks it.
        testing::internal::CaptureStderr();
        sdk_->init_done(c.init_ok);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ads.is_banner_visible(), c.visible_after_init);
        EXPECT_EQ(sdk_->banner_shows, c.visible_after_init ? 1 : 0);
    }
    // After a failed initialisation a new request is only marked visible.
    AdManager& ads = *ads_;
    ads.show_banner();
    EXPECT_TRUE(ads.is_banner_visible());
    EXPECT_EQ(sdk_->banner_shows, 0);
}

TEST_F(AdsTest, SdkBannerLoadsOnceAndRespectsAWithdrawal) {
    AdManager& ads = make_ready();
    ads.show_banner();
    ads.show_banner();
    EXPECT_EQ(sdk_->banner_loads, 1) << "a second request waits for the load in flight";
    ASSERT_TRUE(sdk_->banner_load_done);
    EXPECT_FALSE(ads.is_banner_visible()) << "visible only once loaded";
    sdk_->banner_load_done();
    EXPECT_TRUE(ads.is_banner_visible());
    EXPECT_EQ(sig_.banner_shown, 1);

    ads.hide_banner();
    EXPECT_EQ(sdk_->banner_hides, 1);

    // Hidden while loading: the freshly displayed banner is taken down again.
    sdk_->banner_load_done = nullptr;
    ads.show_banner();
    ASSERT_TRUE(sdk_->banner_load_done);
    ads.hide_banner();
    sdk_->banner_load_done();
    EXPECT_FALSE(ads.is_banner_visible());
    // One from the first hide, one from the hide during loading, and one when the finished load
    // finds the banner no longer wanted.
    EXPECT_EQ(sdk_->banner_hides, 3);
    EXPECT_EQ(sig_.banner_shown, 1);
}

}  // namespace
}  // namespace bodro
