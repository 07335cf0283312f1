/*
 * Checks the tables and rules behind a method wizard plan: from a material number, a krypton flag
 * and a bit mask of ticked choices come the choices offered, the degas steps, the pressure points
 * and the report types. A ticked mask first passes through EffectiveChoices, which drops what the
 * material does not offer, and the table of pressure points is tested on that reduced mask.
 * Expected lists are compared whole, so order and repeats count as much as the values.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/editors/MethodWizardPlan.h"

namespace {

using namespace NMethodWizardPlan;
using P = SPressurePoint;

std::vector<double> Relatives(const std::vector<P>& points) {
  std::vector<double> r;
  for (const P& p : points) r.push_back(p.relative);
  return r;
}

// Choice n becomes bit n, so {1, 5} gives 2 + 32 = 34. The result has eight bits, so choices must
// lie in 0 to 7.
uint8_t PlanBits(std::initializer_list<int> choices) {
  uint8_t bits = 0;
  for (int c : choices) bits |= static_cast<uint8_t>(1u << c);
  return bits;
}

TEST(MethodWizardPlan, OfferedChoicesByMaterialAndAdsorptive) {
  const struct {
    int material;
    bool krypton;
    std::vector<int> offered;
  } cases[] = {
      {0, true, {1}},
      {0, false, {1, 3, 4, 5}},
      {1, false, {1, 2, 3, 4, 5}},
      {2, false, {0, 1, 2, 3, 4, 5}},
      {3, true, {0, 1, 2, 3, 4, 5}},
      {4, false, {1, 2}},
      {6, false, {1}},
      {7, false, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(OfferedChoices(c.material, c.krypton), c.offered) << c.material;
  // A checked choice that is not offered does not count.
  EXPECT_EQ(EffectiveChoices(4, false, kAllChoices), PlanBits({1, 2}));
  // Material 0 with krypton offers choice 1 alone, so ticking 4 and 5 leaves an empty mask, not a
  // fallback to choice 1.
  EXPECT_EQ(EffectiveChoices(0, true, PlanBits({4, 5})), 0);
}

TEST(MethodWizardPlan, DegasTemperatureAndSteps) {
  EXPECT_EQ(DefaultDegasTemperature(3), 190.0);
  EXPECT_EQ(DefaultDegasTemperature(6), 40.0);
  EXPECT_EQ(DefaultDegasTemperature(0), 300.0);
  EXPECT_TRUE(RestrictsAdsorptives(0) && RestrictsAdsorptives(6) && !RestrictsAdsorptives(1));
  using S = std::vector<SPlannedStep>;
  // The temperature passed in is reached in the last step; what comes before it and the third
  // value depend on the material, 480 here against 60 for materials 1 and 4.
  EXPECT_EQ(DegasSteps(2, 250), (S{{90, 10, 60}, {250, 10, 480}}));
  EXPECT_EQ(DegasSteps(5, 300), (S{{90, 10, 60}, {300, 10, 480}}));
  EXPECT_EQ(DegasSteps(4, 120), (S{{25, 10, 10}, {120, 10, 60}}));
  EXPECT_EQ(DegasSteps(1, 300), (S{{300, 10, 60}}));
}

TEST(MethodWizardPlan, PressurePointsByMaterialAdsorptiveAndChoices) {
  using R = std::vector<double>;
  const R closing{0.99, 0.995, 0.998};
  const R desorption{0.995, 0.99, 0.95, 0.9, 0.1};  // 0.998 already ends the closing points
  const auto cat = [](std::initializer_list<R> parts) {
    R all;
    for (const R& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  // With choices 1 and 5 the desorption run has to bring 0.998 itself; once choice 3 is in effect
  // the closing points end there and it must not appear twice.
  const struct {
    int material;
    bool krypton;
    uint8_t checked;
    R expected;
  } cases[] = {
      {0, true, kAllChoices, {0.25}},
      {6, true, kAllChoices, {0.25}},
      {0, false, PlanBits({1}), {0.3}},
      {0, false, kAllChoices, cat({{0.01, 0.025, 0.3, 0.9, 0.95}, closing, desorption})},
      {0, false, PlanBits({1, 5}), {0.3, 0.998, 0.995, 0.99, 0.95, 0.9, 0.1}},
      {4, false, kAllChoices, {0.3, 0.7}},
      {1, false, PlanBits({1, 2}), {0.05, 0.3, 0.8}},
      {1, false, PlanBits({3}), cat({{0.95}, closing})},
      {2, false, PlanBits({0}), {0.001, 0.01}},
      {3, false, kAllChoices, cat({{0.001, 0.01, 0.1, 0.3, 0.8, 0.95}, closing, desorption})},
      {7, false, kAllChoices, {}},
  };
  for (const auto& c : cases) {
    // The mask is cast to int because a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << "material " << c.material << " krypton " << c.krypton << " checked "
                                    << int(c.checked));
    EXPECT_EQ(Relatives(PressurePoints(c.material, c.krypton, EffectiveChoices(c.material, c.krypton, c.checked))),
              c.expected);
  }
  // The micropore points carry their own dose and interval.
  EXPECT_EQ(PressurePoints(3, false, PlanBits({0}))[0], (P{0.001, 0, 10.0, 45}));
  // The same pressure of 0.001 takes 3.0 as its third value for material 2, but 10.0 for material
  // 3.
  EXPECT_EQ(PressurePoints(2, false, PlanBits({0}))[0], (P{0.001, 0, 3.0, 45}));
  EXPECT_EQ(PressurePoints(0, true, PlanBits({1}))[0], (P{0.25, 0.05, 0, 10}));
}

TEST(MethodWizardPlan, ReportTypesFollowTheEffectiveChoices) {
  using T = std::vector<uint16_t>;
  // Type 102 comes even with no choice in effect.
  EXPECT_EQ(ReportTypes(0), T{102});
  EXPECT_EQ(ReportTypes(kAllChoices), (T{102, 103, 105, 106, 107, 108, 118}));
  EXPECT_EQ(ReportTypes(PlanBits({1, 5})), (T{102, 103, 107}));
}

}  // namespace
