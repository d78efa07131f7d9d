/*
 * Checks which renderers are listed for drawing, how they share materials and how their bounds
 * follow the transform. Renderers are made as components of new objects, and the fixture destroys
 * every object after a test because Renderer::All would otherwise still list them in the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SkinnedMeshRenderer.h"

using namespace Engine;

namespace {

class RendererTest : public ::testing::Test {
protected:
    void TearDown() override { ObjectRegistry::Instance().DestroyAll(); }

    static MeshRenderer* Make(const char* mesh) {
        return GameObject::Create(mesh)->AddComponent<MeshRenderer>(mesh);
    }
};

TEST_F(RendererTest, AllListsEnabledRenderersInCreationOrder) {
    MeshRenderer* a = Make("Cube");
    MeshRenderer* b = Make("Tree");
    auto* c = GameObject::Create("Farmer")->AddComponent<SkinnedMeshRenderer>("Farmer");
    EXPECT_EQ(Renderer::All(), (std::vector<Renderer*>{a, b, c}));

    a->SetEnabled(false);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Renderer::All(), (std::vector<Renderer*>{c}));
    // Switched back on in the reverse order, b before a, yet the list is a, b, c again: the order
    // comes from creation, not from the last enabling.
    b->gameObject().SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(Renderer::All(), (std::vector<Renderer*>{a, b, c}));

    DestroyImmediate(&b->gameObject());
    EXPECT_EQ(Renderer::All(), (std::vector<Renderer*>{a, c}));
    // Counts a and c, so the search by type also finds the skinned renderer as a MeshRenderer.
    EXPECT_EQ(FindObjectsOfType<MeshRenderer>().size(), 2u);  // the skinned one is drawn alike
}

TEST_F(RendererTest, MaterialsAreSharedAndTheFirstIsTheMaterial) {
    auto shared = std::make_shared<Material>("Red");
    MeshRenderer* a = Make("TilePlatform");
    MeshRenderer* b = Make("TilePlatform");
    EXPECT_EQ(a->material(), nullptr);
    a->SetMaterial(shared);
    b->SetMaterials({shared, std::make_shared<Material>("Outline")});
    // Changed after both renderers got the material and read back through b, which shows that they
    // hold the same object and not copies.
    shared->SetColor(Color::red);
    EXPECT_EQ(b->material()->color(), Color::red);
    EXPECT_EQ(b->materials().size(), 2u);

    GameObject* copy = Instantiate(a->gameObject());
    auto* copied = copy->GetComponent<MeshRenderer>();
    // Compares pointers: cloning the object copies the reference to the material, not the
    // material.
    EXPECT_EQ(copied->material(), shared);
    EXPECT_EQ(copied->mesh, "TilePlatform");
    EXPECT_EQ(Renderer::All().back(), copied);
}

TEST_F(RendererTest, BoundsFollowTheTransform) {
    MeshRenderer* r = Make("Cube");
    // Scaling by 2 turns the size 1, 1, 2 into 2, 2, 4, and the quarter turn about y swaps x and z
    // to give 4, 2, 2. The centre height 0.5 doubles to 1, and the turn leaves the centre at x 10
    // since it lies on the axis.
    r->localBounds = Bounds(Vector3(0.0f, 0.5f, 0.0f), Vector3(1.0f, 1.0f, 2.0f));
    r->transform().SetPosition({10.0f, 0.0f, 0.0f});
    r->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    r->transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.center().x, 10.0f, 1e-5f);
    EXPECT_NEAR(b.center().y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 4.0f, 1e-5f);  // the depth of 2, scaled, turned onto x
    EXPECT_NEAR(b.size().y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-5f);
}

}  // namespace
