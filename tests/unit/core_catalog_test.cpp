/*
 * Checks the static game data in Catalog: which lists are cached, how lookups treat unknown ids,
 * and whether the technology, machine and district tables agree with each other. Lookups in
 * locations give a pointer into the cached list or null, while machines and technologies come back
 * as optional values. Whole-table sums and cross-references stand in for a check of each row, so a
 * deliberate change of balance has to update the totals here.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <set>

#include "core/catalog.h"

namespace bodro {
namespace {

TEST(Catalog, PointsAreCachedOnceAndOtherListsRebuilt) {
    // Equal addresses prove that one stored list is returned, which is what keeps the pointers
    // from location_by_id() usable.
    EXPECT_EQ(&Catalog::locations(), &Catalog::locations());
    EXPECT_EQ(Catalog::location_by_id("p5"), &Catalog::locations()[5]);

    const auto a = Catalog::techs();
    const auto b = Catalog::techs();
    ASSERT_EQ(a.size(), 25u);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].id, b[i].id);
        EXPECT_EQ(a[i].cost, b[i].cost);
        // Same content at different addresses: each call builds its own list, so a pointer into
        // one must not outlive it.
        EXPECT_NE(&a[i], &b[i]);
    }
}

TEST(Catalog, LookupsOfUnknownIdsGiveNone) {
    EXPECT_EQ(Catalog::location_by_id("p100"), nullptr);
    EXPECT_EQ(Catalog::location_by_id(""), nullptr);
    EXPECT_FALSE(Catalog::machine_by_id("").has_value());
    EXPECT_FALSE(Catalog::machine_by_id("turbo").has_value());
    EXPECT_FALSE(Catalog::tech_by_id("time_machine").has_value());

    ASSERT_TRUE(Catalog::machine_by_id("premium").has_value());
    EXPECT_EQ(Catalog::machine_by_id("premium")->capacity, 220);
    ASSERT_TRUE(Catalog::tech_by_id("auto_repair").has_value());
    EXPECT_EQ(Catalog::tech_by_id("auto_repair")->effect, Effect::AUTO_REPAIR);
}

// Totals of the whole tree catch a mistyped cost, hours or bonus in any row.
TEST(Catalog, TechTreeTotals) {
    double cost = 0, hours = 0, demand = 0, margin = 0;
    for (const auto& t : Catalog::techs()) {
        cost += t.cost;
        hours += t.hours;
        if (t.effect == Effect::DEMAND_BONUS) demand += t.value_fraction();
        if (t.effect == Effect::MARGIN_BONUS) margin += t.value_fraction();
    }
    EXPECT_DOUBLE_EQ(cost, 1224000.0);
    EXPECT_DOUBLE_EQ(hours, 263.0);
    // The fractions are added up in binary floating point, so a small tolerance absorbs the
    // rounding.
    EXPECT_NEAR(demand, 0.80, 1e-9);
    EXPECT_NEAR(margin, 0.49, 1e-9);
}

TEST(Catalog, PrerequisitesNameEarlierTechnologies) {
    // Holds the ids already passed. Requiring each prerequisite to be in it rules out unknown ids,
    // self-references and cycles in one pass.
    std::set<std::string> earlier;
    for (const auto& t : Catalog::techs()) {
        for (const auto& p : t.prerequisites) EXPECT_TRUE(earlier.count(p)) << t.id << " needs " << p;
        EXPECT_FALSE(t.description.empty()) << t.id;
        earlier.insert(t.id);
    }
    for (const char* id : {"energy_machine", "premium_machine"}) {
        const auto t = Catalog::tech_by_id(id);
        ASSERT_TRUE(t);
        // For these two technologies value holds a machine id instead of a number, and it has to
        // name an existing machine.
        EXPECT_TRUE(Catalog::machine_by_id(t->value).has_value()) << id;
    }
}

TEST(Catalog, TechValueReadsAsAFraction) {
    struct Case { const char* value; double fraction; };
    // The whole text must be a finite number: "0.1x" gives 0.0 and not 0.1, and "nan" is refused
    // because it would spread through every sum.
    const Case cases[] = {{"0.05", 0.05}, {"0.10", 0.10}, {"", 0.0}, {"latte", 0.0}, {"0.1x", 0.0}, {"nan", 0.0}};
    for (const auto& c : cases) {
        TechData t;
        t.value = c.value;
        EXPECT_DOUBLE_EQ(t.value_fraction(), c.fraction) << "value '" << c.value << "'";
    }
}

TEST(Catalog, DistrictColoursAndIcons) {
    ASSERT_EQ(Catalog::district_table().size(), 10u);
    // Three icons carry the emoji variation selector and are two characters long.
    for (const char* name : {"Старый город", "Заречный", "Авиагородок"}) {
        const auto icon = QString::fromStdString(Catalog::district_info(name).icon);
        // Counted in code points; UTF-16 length would count an emoji outside the basic plane
        // twice.
        EXPECT_EQ(icon.toUcs4().size(), 2) << name;
        EXPECT_EQ(icon.toUcs4().back(), 0xFE0Fu) << name;
    }
    EXPECT_EQ(Catalog::district_info("Северный").icon, Catalog::DEFAULT_ICON);
    EXPECT_EQ(Catalog::district_info("Центр").color, (Color{0.88, 0.72, 0.4}));

    const auto unknown = Catalog::district_info("Луна");
    EXPECT_EQ(unknown.color, Catalog::DEFAULT_DISTRICT_COLOR);
    EXPECT_EQ(unknown.icon, Catalog::DEFAULT_ICON);
}

}  // namespace
}  // namespace bodro
