/*
 * Checks a material as a set of keywords plus named colour and float properties, where the main
 * colour is the property _Color under a shorter name.
 */
#include <gtest/gtest.h>

#include "engine/rendering/Material.h"

using namespace Engine;

namespace {

TEST(MaterialTest, KeywordsAreEnabledOnceAndDisabled) {
    Material m("Tile");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_NORMALMAP");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    // Two, not three: enabling _EMISSION again adds no second entry.
    EXPECT_EQ(m.shaderKeywords().size(), 2u);
    m.DisableKeyword("_EMISSION");
    // Disabling a keyword that was never enabled is allowed and leaves the others alone.
    m.DisableKeyword("_MISSING");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(m.IsKeywordEnabled("_NORMALMAP"));
}

TEST(MaterialTest, MainColourIsTheColorPropertyAndOthersAreNamed) {
    Material m;
    EXPECT_EQ(m.color(), Color::white);
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_EmissionColor"));
    // Reading an unset colour gives clear, so HasProperty is needed to tell unset from a stored
    // clear.
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::clear);

    m.SetColor(Color::red);
    EXPECT_EQ(m.GetColor("_Color"), Color::red);
    m.SetColor("_Color", Color::blue);
    EXPECT_EQ(m.color(), Color::blue);

    m.SetColor("_EmissionColor", Color::yellow);
    m.SetFloat("_Glossiness", 0.25f);
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::yellow);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.25f);

    Material copy(m);  // a copy changes on its own
    copy.SetColor("_EmissionColor", Color::black);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::yellow);
}

}  // namespace
