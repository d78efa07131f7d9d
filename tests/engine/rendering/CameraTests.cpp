/*
 * Checks how cameras are found and how they convert between world, viewport and screen points,
 * rays and matrices. Each fixture test runs on a 1080 by 1920 screen, since aspect and pixel
 * results depend on it, and destroys its objects at the end so no camera is left for the next test
 * to find. Fixed cameras give results that can be worked out by hand, and the parameterized test
 * sends points to the screen and back for several poses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/platform/Screen.h"
#include "engine/rendering/Camera.h"

using namespace Engine;

namespace {

// Used for world units and pixels alike. Near 1920 neighbouring floats are about 0.00012 apart, so
// this allows some 16 steps of rounding.
constexpr float kTolerance = 2e-3f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetResolution(1080, 1920); }
    void TearDown() override {
        ObjectRegistry::Instance().DestroyAll();
        Screen::Reset();
    }

    static Camera* Make(bool orthographic, const Vector3& position, const Vector3& euler,
                        const char* tag = "MainCamera") {
        auto* go = GameObject::Create("Camera");
        go->SetTag(tag);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = orthographic;
        // Half the visible height: 10 world units fill the 1920 pixels from bottom to top.
        camera->orthographicSize = 5.0f;
        return camera;
    }
};

TEST_F(CameraTest, DefaultsAreTheOriginalOnes) {
    Camera* c = GameObject::Create("Plain")->AddComponent<Camera>();
    EXPECT_FALSE(c->orthographic);
    EXPECT_EQ(c->fieldOfView, 60.0f);
    EXPECT_EQ(c->nearClipPlane, 0.3f);
    EXPECT_EQ(c->farClipPlane, 1000.0f);
    EXPECT_FLOAT_EQ(c->aspect(), 1080.0f / 1920.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // Created first but without the tag, so creation order alone can't make it the main camera.
    Camera* ui = Make(true, Vector3::zero, Vector3::zero, "Untagged");
    Camera* first = Make(true, Vector3::zero, Vector3::zero);
    Camera* second = Make(true, Vector3::zero, Vector3::zero);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object takes the camera out just as disabling the component did for the
    // first one.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{ui}));
}

TEST_F(CameraTest, OrthographicCameraLookingDownMapsTheGroundToTheScreen) {
    Camera* c = Make(true, {2.0f, 10.0f, 3.0f}, {90.0f, 0.0f, 0.0f});
    // 5 * 0.5625 = 2.8125, so the right edge of the view is at world x 4.8125.
    const float halfWidth = 5.0f * 1080.0f / 1920.0f;
    // Straight down, the top of the screen is world +z and the right is world +x.
    ExpectNear(c->WorldToScreenPoint({2.0f, 0.0f, 3.0f}), {540.0f, 960.0f, 10.0f});
    ExpectNear(c->WorldToScreenPoint({2.0f + halfWidth, 0.0f, 8.0f}), {1080.0f, 1920.0f, 10.0f});
    // The point is 4 above the ground, so its depth is 10 - 4 = 6. Height doesn't shift x or y in
    // an orthographic view from straight above.
    ExpectNear(c->WorldToScreenPoint({2.0f - halfWidth, 4.0f, -2.0f}), {0.0f, 0.0f, 6.0f});

    const Ray ray = c->ScreenPointToRay({1080.0f, 0.0f, 0.0f});
    ExpectNear(ray.direction(), Vector3::down);
    // The ray starts on the near plane, 0.3 below the camera, at y 9.7. The bottom edge of the
    // screen is at z 3 - 5 = -2.
    ExpectNear(ray.origin(), {2.0f + halfWidth, 10.0f - 0.3f, -2.0f});
    ExpectNear(c->ViewportToWorldPoint({0.5f, 1.0f, 10.0f}), {2.0f, 0.0f, 8.0f});
}

TEST_F(CameraTest, ViewMatrixLooksDownNegativeZ) {
    Camera* c = Make(false, {0.0f, 0.0f, -10.0f}, Vector3::zero);
    // The camera faces world +z, so the origin, 10 units ahead of it, gets view z -10.
    ExpectNear(c->worldToCameraMatrix().MultiplyPoint3x4(Vector3::zero), {0.0f, 0.0f, -10.0f});
    ExpectNear(c->worldToCameraMatrix().MultiplyPoint3x4({1.0f, 2.0f, -10.0f}), {1.0f, 2.0f, 0.0f});
    // The near plane lands on clip z -1, the far plane on 1.
    const Matrix4x4 vp = c->projectionMatrix() * c->worldToCameraMatrix();
    // The planes are at 0.3 and 1000 from a camera at z -10, which puts them at world z -9.7 and
    // 990.
    EXPECT_NEAR(vp.MultiplyPoint({0.0f, 0.0f, -9.7f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(vp.MultiplyPoint({0.0f, 0.0f, 990.0f}).z, 1.0f, 1e-3f);
}

struct RoundTripCase {
    const char* label;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
};

// GoogleTest finds this overload by argument type and prints the label instead of the raw bytes of
// the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.label;
}

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTrip, ScreenPointsAndRaysComeBackToTheWorldPoint) {
    const RoundTripCase& rc = GetParam();
    Camera* c = Make(rc.orthographic, rc.position, rc.euler);
    const Vector3 points[] = {
        {0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, -2.0f}, {-3.0f, 0.5f, 4.0f}, {2.0f, 1.0f, 1.0f}};
    for (const Vector3& world : points) {
        SCOPED_TRACE(testing::Message() << world.x << "," << world.y << "," << world.z);
        const Vector3 screen = c->WorldToScreenPoint(world);
        // The point must be in front of the camera. This z is also the depth that
        // ScreenToWorldPoint needs to get back to the same point.
        EXPECT_GT(screen.z, 0.0f);
        ExpectNear(c->ScreenToWorldPoint(screen), world);
        const Vector3 viewport = c->WorldToViewportPoint(world);
        ExpectNear(c->ViewportToWorldPoint(viewport), world);
        // The wider tolerance is in pixels: scaling a viewport value to the screen multiplies its
        // rounding error by up to 1920.
        ExpectNear(c->ViewportToScreenPoint(viewport), screen, 0.05f);

        // The ray through the pixel starts on the near plane and passes through the point.
        const Ray ray = c->ScreenPointToRay(screen);
        const Vector3 toPoint = world - ray.origin();
        // With a unit direction the dot product is the distance along the ray, and GetPoint gives
        // back the world point only if that point lies on the ray.
        const float along = Vector3::Dot(toPoint, ray.direction());
        EXPECT_GT(along, 0.0f);
        ExpectNear(ray.GetPoint(along), world);
        // Measured along the camera's forward axis, not along the ray, because a perspective ray
        // away from the centre travels further than 0.3 to reach the near plane.
        EXPECT_NEAR(
            Vector3::Dot(ray.origin() - c->transform().position(), c->transform().forward()),
            c->nearClipPlane, 1e-3f);
    }
}

// The last argument turns each label into part of the test name, so labels must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    ::testing::Values(
        RoundTripCase{"OrthographicDown", true, {2.0f, 10.0f, 3.0f}, {90.0f, 0.0f, 0.0f}},
        // The match camera: as high as it stands back, on a 45 degree line.
        RoundTripCase{"OrthographicTilted", true, {0.0f, 12.0f, -12.0f}, {45.0f, 0.0f, 0.0f}},
        RoundTripCase{"PerspectiveTilted", false, {1.0f, 8.0f, -9.0f}, {40.0f, 15.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CameraTest, TiltedMatchCameraCentresTheBoardOrigin) {
    Camera* c = Make(true, {0.0f, 12.0f, -12.0f}, {45.0f, 0.0f, 0.0f});
    ExpectNear(c->WorldToScreenPoint(Vector3::zero), {540.0f, 960.0f, 12.0f * 1.41421356f});
    const Ray ray = c->ScreenPointToRay({540.0f, 960.0f, 0.0f});
    // Down the 45 degree line onto the origin.
    const float t = -ray.origin().y / ray.direction().y;
    ExpectNear(ray.GetPoint(t), Vector3::zero);
}

}  // namespace
