// Pictures of the bank in both palettes (only when BODRO_SHOTS_DIR names a directory).
#include "bank_research_services_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/bank_screen.h"

namespace bodro {
namespace {

// Plays some days, makes a deposit, a loan and a repayment through the bank's buttons so that the
// lists have content, then saves pictures of the screen in both palettes.
class BankShots : public screens_test::ScreenFixture {};

TEST_F(BankShots, BothPalettes) {
    if (!screens_test::shots_wanted()) GTEST_SKIP() << "BODRO_SHOTS_DIR is not set";
    screens_test::play_some_days(*services_);
    for (const char* id : {"bank", "research", "services"}) game().hints_seen.insert(id);
    BankScreen* bank = open<BankScreen>("bank");
    screens_test::press(screens_test::button(bank, "+50 000"));
    screens_test::press(screens_test::button(bank, "Взять 50 000"));
    for (int i = 0; i < 2 * 4; ++i) economy().advance_slot();
    bank = open<BankScreen>("bank");
    screens_test::press(screens_test::button(bank, "+10 000"));
    screens_test::press(screens_test::button(bank, "Погасить 10 000"));

    for (bool dark : {true, false}) {
        game().dark_theme = dark;
        // The step of two takes tabs 0 and 2 and leaves out the deposit tab; the second gets
        // "_loans" in its name.
        for (int tab = 0; tab < 3; tab += 2) {
            // Opened again after dark_theme is set, so that each picture shows the new palette.
            bank = open<BankScreen>("bank");
            screens_test::press(bank->tab_buttons()[tab]);
            QTest::qWait(300);  // the entrance fade
            screens_test::save_shot(host_.get(), QString("bank_%1%2").arg(dark ? "dark" : "light", tab ? "_loans" : ""));
        }
    }
}

}  // namespace
}  // namespace bodro
