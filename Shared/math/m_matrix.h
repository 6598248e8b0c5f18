#pragma once
// A 4×4 transform of 32-bit floats, row-major: m(r, c) is m[4r + c].
// Vectors are row vectors (v' = v × M), so the translation of a world or view
// matrix is row 3, entries 12..14: program-wide, that row IS the object's
// position. Projections follow the Direct3D convention, clip depth 0..w; the
// GL side must keep that depth range (clip control or a remap in the vertex
// shader), or the near frustum plane below is wrong.
//
// Uploaded to GLSL as it is (glUniformMatrix4fv with transpose = GL_FALSE) the
// shader sees the transpose, so shaders compute M * vec4(v, 1).
#include <type_traits>
#include "Shared/math/m_quaternion.h"
#include "Shared/math/m_vector3.h"

namespace MATH {

class cMatrix
{
public:
    // Starts as the identity rather than unset.
    cMatrix() { SetIdentity(); }

    float& operator()(int r, int c) { return m[4 * r + c]; }
    float operator()(int r, int c) const { return m[4 * r + c]; }

    // Entries 12..14 as a vector, for reading and writing the position.
    cVector3& GetTranslation() { return *reinterpret_cast<cVector3*>(&m[12]); }
    const cVector3& GetTranslation() const { return *reinterpret_cast<const cVector3*>(&m[12]); }

    void SetIdentity();
    cMatrix& SetTranslation(const cVector3& v);
    cMatrix& Translate(const cVector3& v);

    cMatrix operator*(const cMatrix& b) const;      // this × b
    cMatrix& operator*=(const cMatrix& b);

    // Only the upper-left 3×3 is transposed: the inverse rotation of a rigid
    // transform. Entries 3, 7, 11 and row 3 are copied; the translation is
    // NOT inverted.
    cMatrix TransposeRotation() const;

    // Upper-left 3×3 from q; entries 3, 7, 11 := 0 and 15 := 1; the
    // translation row is kept.
    void SetRotation(const cQuaternion& q);
    // Rows 0..2 := the rotation about one axis by a radians; row 3 is kept.
    void SetRotationX(float a);
    void SetRotationY(float a);
    void SetRotationZ(float a);

    // Deliberately NOT the textbook form: m00 = 2·zn/(c·aspect) and
    // m11 = 2·zn/c with c = cot(fov/2). The camera (30°, zn 3) thus sees about
    // 64° vertically, and the HUD projections are tuned to exactly this.
    void SetPerspective(float fov, float aspect, float zn, float zf);
    // Third argument is the TOP edge, fourth the bottom: with t = 0, b = 0.75
    // screen y grows downward.
    void SetOrthographic(float l, float r, float t, float b, float zn, float zf);

    float m[16];

private:
    struct sNoInit {};
    explicit cMatrix(sNoInit) {}
};

static_assert(sizeof(cVector3) == 3 * sizeof(float) && std::is_standard_layout_v<cVector3>,
              "GetTranslation views three matrix entries as a cVector3");
static_assert(sizeof(cMatrix) == 16 * sizeof(float), "matrices are uploaded as 16 floats");

} // namespace MATH
