#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/game_state.h"
#include "services/sound_manager.h"

namespace bodro {
namespace {

int sample_at(const QByteArray& pcm, int i) {
    const auto lo = static_cast<std::uint8_t>(pcm[2 * i]);
    const auto hi = static_cast<std::uint8_t>(pcm[2 * i + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

int max_abs_sample(const QByteArray& pcm) {
    int best = 0;
    for (int i = 0; i < pcm.size() / 2; ++i) best = std::max(best, std::abs(sample_at(pcm, i)));
    return best;
}

// What the device was asked to do, shared with the test after the manager took ownership.
struct DeviceLog {
    std::vector<const QByteArray*> played;  // the buffers, in order
    std::vector<int> vibrations;
};

class RecordingVoice : public AudioVoice {
public:
    explicit RecordingVoice(DeviceLog& log) : log_(log) {}
    void play(const QByteArray& pcm) override { log_.played.push_back(&pcm); }

private:
    DeviceLog& log_;
};

class RecordingVibrator : public Vibrator {
public:
    explicit RecordingVibrator(DeviceLog& log) : log_(log) {}
    void vibrate(int ms) override { log_.vibrations.push_back(ms); }

private:
    DeviceLog& log_;
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
        game_ = std::make_unique<GameState>();
        sound_ = std::make_unique<SoundManager>(*game_, std::make_unique<RecordingVoice>(log_),
                                                std::make_unique<RecordingVibrator>(log_));
        QObject::connect(sound_.get(), &SoundManager::cue_played,
                         [this](const QString& cue) { cues_.push_back(cue); });
    }

    QTemporaryDir dir_;
    std::unique_ptr<GameState> game_;
    DeviceLog log_;
    std::unique_ptr<SoundManager> sound_;
    std::vector<QString> cues_;
};

TEST(SoundTones, SizesStartAndPeakAmplitude) {
    struct Case {
        const char* name;
        QByteArray pcm;
        int bytes;
        int bound;  // volume x 32000: the envelope keeps every sample below it
    };
    const Case cases[] = {
        {"click", SoundManager::synthesise(880.0, 0.05, 0.5), 2204, 16000},
        {"success", SoundManager::synthesise(520.0, 0.16, 0.6), 7056, 19200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.pcm.size(), c.bytes);
        EXPECT_EQ(sample_at(c.pcm, 0), 0);
        const int peak = max_abs_sample(c.pcm);
        EXPECT_LT(peak, c.bound);
        // Near the bound early in the fade: a wrong volume or a missing factor shows here.
        EXPECT_GT(peak, c.bound * 95 / 100);
    }
}

TEST(SoundTones, ExactSamplesAreTruncatedTowardZeroAndLittleEndian) {
    const QByteArray click = SoundManager::synthesise(880.0, 0.05, 0.5);
    const QByteArray success = SoundManager::synthesise(520.0, 0.16, 0.6);
    struct Case {
        const QByteArray* pcm;
        int index;
        int sample;  // the exact value before truncation in the comment
    };
    const Case cases[] = {
        {&click, 1, 3966},       // 3966.60: rounding would give 3967
        {&click, 13, -1865},     // -1865.40: flooring would give -1866
        {&click, 100, -828},     // -828.65
        {&click, 1101, -5},      // -5.33, the last sample, envelope 1/1102
        {&success, 1, 2833},     // 2833.76
        {&success, 100, 14502},  // 14502.45
        {&success, 500, -15924}, // -15924.98
        {&success, 3527, 4},     // 4.87, the last sample
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(sample_at(*c.pcm, c.index), c.sample);
    }
    // Low byte first, two's complement.
    EXPECT_EQ(static_cast<std::uint8_t>(click[2]), 0x7E);  // 3966 = 0x0F7E
    EXPECT_EQ(static_cast<std::uint8_t>(click[3]), 0x0F);
    EXPECT_EQ(static_cast<std::uint8_t>(click[26]), 0xB7);  // -1865 = 0xF8B7
    EXPECT_EQ(static_cast<std::uint8_t>(click[27]), 0xF8);
}

TEST_F(SoundTest, EachCuePlaysItsBufferAndVibration) {
    sound_->click();
    sound_->success();
    ASSERT_EQ(log_.played.size(), 2u);
    EXPECT_EQ(*log_.played[0], sound_->click_buffer());
    EXPECT_EQ(*log_.played[1], sound_->success_buffer());
    EXPECT_EQ(log_.vibrations, (std::vector<int>{12, 35}));
    EXPECT_EQ(cues_, (std::vector<QString>{"click", "success"}));
    // Prebuilt at start-up: the voice gets the manager's own buffer, not a fresh one.
    EXPECT_EQ(log_.played[0], &sound_->click_buffer());
}

TEST_F(SoundTest, GateIsReadAtEveryCall) {
    game_->sound_enabled = false;
    sound_->click();
    sound_->success();
    EXPECT_TRUE(log_.played.empty());
    EXPECT_TRUE(log_.vibrations.empty());
    EXPECT_TRUE(cues_.empty());

    game_->sound_enabled = true;
    sound_->success();
    ASSERT_EQ(log_.played.size(), 1u);
    EXPECT_EQ(log_.played[0], &sound_->success_buffer());
    EXPECT_EQ(log_.vibrations, (std::vector<int>{35}));
}

// One voice: a repeated or later cue is handed to the same voice, which restarts with it.
TEST_F(SoundTest, RepeatedCueRestartsOnTheOneVoice) {
    sound_->click();
    sound_->success();
    sound_->success();
    ASSERT_EQ(log_.played.size(), 3u);
    EXPECT_EQ(log_.played.back(), &sound_->success_buffer());
    EXPECT_EQ(log_.vibrations, (std::vector<int>{12, 35, 35}));
}

TEST(SoundManagerDefaults, WorksWithoutDevices) {
    QTemporaryDir dir;
    set_data_dir(dir.path());
    GameState game;
    SoundManager sound(game);
    int cues = 0;
    QObject::connect(&sound, &SoundManager::cue_played, [&] { ++cues; });
    sound.click();
    sound.success();
    EXPECT_EQ(cues, 2);
}

}  // namespace
}  // namespace bodro
