/*
 * Pins down the rotation conventions of the quaternion type and its behaviour on awkward input.
 * Most tests rotate a named direction and compare the result with Near, which fixes the handedness
 * and the order in which turns apply. Where only the rotation matters they use SameRotation, since
 * q and -q turn vectors alike. Euler angles are in degrees, applied roll, then pitch, then yaw,
 * and the blending, reading and look-at tests build on that order. No state passes from one test
 * to another.
 */
#include "platform/math.h"

#include "platform/math_near.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Quaternion, DefaultIsAllZerosAndIdentityIsTheNullRotation) {
    Quaternion zero;
    EXPECT_EQ(zero.x + zero.y + zero.z + zero.w, 0.0f);
    EXPECT_EQ(Quaternion::identity.w, 1.0f);
    EXPECT_TRUE(Near(Quaternion::identity * Vector3(1, 2, 3), Vector3(1, 2, 3)));
    // A zero quaternion has no direction to normalise, so the result falls back to identity
    // instead of dividing by zero.
    EXPECT_TRUE(SameRotation(zero.normalized(), Quaternion::identity));
}

TEST(Quaternion, SingleAxisTurnsFollowTheLeftHandedFrame) {
    // Positive yaw turns right, positive pitch looks down, positive roll tips up to the left.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::up, Vector3::left));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right));
    // The axis has length 2, so it must be normalised before use or the turn would not be 90
    // degrees.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3(0, 2, 0)) * Vector3::forward, Vector3::right));
    // With no axis there is nothing to turn about, and the angle of 45 is ignored.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity));
}

TEST(Quaternion, EulerRollsThenPitchesThenYaws) {
    // Pitch first sends forward down, and yaw leaves down alone.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::forward, Vector3::down));
    // Roll first sends up left, then yaw turns left into forward.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::up, Vector3::forward));
    EXPECT_TRUE(Near(Quaternion::Euler(Vector3(0, 90, 90)) * Vector3::up, Vector3::forward));
}

TEST(Quaternion, SphericalAnglesInRadiansAgreeWithEulerDegrees) {
    // The camera reads yaw = atan2(x, z) and pitch = atan2(y, horizontal) in radians; a turn of
    // d degrees must read back as d * Deg2Rad, and a positive Euler pitch as a negative climb.
    for (float yaw : {-150.0f, -90.0f, 0.0f, 45.0f, 90.0f, 170.0f}) {
        Vector3 direction = Quaternion::Euler(0, yaw, 0) * Vector3::forward;
        // Atan2 returns angles between -180 and 180 degrees, so the yaws stay inside that range;
        // 190 would read back as -170.
        EXPECT_NEAR(Mathf::Atan2(direction.x, direction.z), yaw * Mathf::Deg2Rad, 1e-5f) << yaw;
    }
    // A pitch of 30 gives y = -sin 30 = -0.5 and a horizontal length of 0.866, which Atan2 turns
    // into -30 degrees.
    Vector3 down = Quaternion::Euler(30, 0, 0) * Vector3::forward;
    float horizontal = Mathf::Sqrt(down.x * down.x + down.z * down.z);
    EXPECT_NEAR(Mathf::Atan2(down.y, horizontal), -30.0f * Mathf::Deg2Rad, 1e-5f);
    EXPECT_NEAR(Mathf::Sin(90.0f * Mathf::Deg2Rad), 1.0f, 1e-6f);
}

TEST(Quaternion, ProductAppliesTheRightOperandFirst) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // Pitch acts first and sends forward down, where yaw has no effect. In the next line yaw sends
    // forward to the right, which is the pitch axis, so pitch has no effect.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    // Reading wraps each angle into one turn, so -10 becomes 350 and 400 becomes 40. At a pitch of
    // 90 or -90, yaw and roll turn about the same line and can't be told apart; the expected
    // values put the whole turn in yaw and leave roll at 0.
    struct Case { Vector3 written, read; };
    for (Case c : {Case{{-30, 0, 0}, {330, 0, 0}}, {{30, 45, 60}, {30, 45, 60}}, {{-10, -20, -30}, {350, 340, 330}},
                   {{0, 400, 0}, {0, 40, 0}}, {{10, 200, 0}, {10, 200, 0}}, {{0, 0, 0}, {0, 0, 0}},
                   {{90, 30, 0}, {90, 30, 0}}, {{-90, 30, 0}, {270, 30, 0}}, {{0, 180, 0}, {0, 180, 0}}}) {
        Vector3 read = Quaternion::Euler(c.written).eulerAngles();
        EXPECT_TRUE(Near(read, c.read, 2e-3f)) << c.written.x << ", " << c.written.y << ", " << c.written.z;
        EXPECT_GE(read.x, 0.0f);
        // The upper bound is strict because adding 360 to a tiny negative angle such as -1e-6
        // rounds to exactly 360 in float, which must still read as less than a full turn.
        EXPECT_LT(read.x, 360.0f);
        EXPECT_GE(read.y, 0.0f);
        EXPECT_LT(read.y, 360.0f);
        EXPECT_GE(read.z, 0.0f);
        EXPECT_LT(read.z, 360.0f);
    }
}

TEST(Quaternion, EulerAnglesOfAnyRotationRebuildIt) {
    Quaternion q = Quaternion::AngleAxis(73, Vector3(0.3f, -1, 0.5f));
    // The angles themselves are not compared, because different triples can describe one rotation;
    // only the rebuilt rotation has to match.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 1e-5f));
}

TEST(Quaternion, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(20, 130, -40);
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
}

TEST(Quaternion, LookRotationFacesForwardWithUpKeptUp) {
    // The direction has length 5, and only where it points may matter.
    Quaternion q = Quaternion::LookRotation(Vector3(5, 0, 0));
    EXPECT_TRUE(Near(q * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(q.eulerAngles(), Vector3(0, 90, 0), 1e-3f));
    // Looking down and ahead is a positive pitch.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3(0, -1, 1)).eulerAngles(), Vector3(45, 0, 0), 1e-3f));
    Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
    EXPECT_TRUE(Near(rolled * Vector3::up, Vector3::right));
    // Taking right as the up direction tips the top over to the right. Positive roll tips it left,
    // so this is -90, read back as 270.
    EXPECT_TRUE(Near(rolled.eulerAngles(), Vector3(0, 0, 270), 1e-3f));
}

TEST(Quaternion, LookRotationOfDegenerateDirections) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
    // Looking straight along the up direction leaves the roll undefined, since the cross product
    // that gives the right axis is zero. Only the facing is checked here.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down) * Vector3::forward, Vector3::down));
}

TEST(Quaternion, FromToRotationTakesTheShortestTurn) {
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::right) * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::up, Vector3(3, 3, 0)) * Vector3::up,
                     Vector3(1, 1, 0).normalized()));
    // Other rotations also carry up onto the diagonal, but through a larger angle; 45 degrees
    // proves that no extra twist was added.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::FromToRotation(Vector3::up, Vector3(3, 3, 0))),
                45.0f, 1e-3f);
    // Opposite vectors have a zero cross product, so the half turn needs some other axis, and it
    // must be perpendicular to the input. Testing both forward and right catches a fixed axis that
    // happens to lie along one of them.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::forward, Vector3::back));
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::right, Vector3::left) * Vector3::right, Vector3::left));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity));
}

TEST(Quaternion, SlerpClampsAndSlerpUnclampedDoesNot) {
    Quaternion quarter = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 2.0f), quarter));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, -1.0f), Quaternion::identity));
    // Twice a turn of 90 degrees is 180, where the clamped version above stops at 90.
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, quarter, 2.0f), Quaternion::Euler(0, 180, 0)));
}

TEST(Quaternion, BlendsTakeTheShorterWayRound) {
    // These yaws are 20 degrees apart through 0, but their quaternions have a dot product of cos
    // 170, about -0.98. One of them must be negated before blending, or the midpoint would be a
    // yaw of 180.
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 350, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::identity));
}

TEST(Quaternion, LerpClampsAndNormalises) {
    Quaternion quarter = Quaternion::Euler(0, 90, 0);
    Quaternion half = Quaternion::Lerp(Quaternion::identity, quarter, 0.5f);
    // The plain average of the two quaternions has length cos 22.5, about 0.92, so its dot product
    // with itself would be 0.85 without normalising.
    EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(half, Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, quarter, 5.0f), quarter));
}

TEST(Quaternion, RotateTowardsIsBoundedByMaxDegrees) {
    Quaternion target = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 30), Quaternion::Euler(0, 30, 0)));
    // A limit larger than the remaining 90 degrees lands on the target without passing it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 200), target));
    // The angle left is zero here, so a step fraction of limit over angle would divide by zero.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(target, target, 5), target));
}

TEST(Quaternion, AngleAndDot) {
    Quaternion q = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), 90.0f, 1e-3f);
    // The exact 0 is strict: a dot product one float step below 1 would already give about 0.04
    // degrees through the arc cosine.
    EXPECT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
}

TEST(Quaternion, NormalizedHasUnitLength) {
    // Dividing by the length, the square root of 8, gives (0, 0.707, 0, 0.707), which is a yaw of
    // 90.
    Quaternion q(0, 2, 0, 2);
    q.Normalize();
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 90, 0)));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
