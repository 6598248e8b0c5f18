#pragma once
// The renderer: owns the Direct3D object and device, creates the device from
// the settings (and resets it when it was lost), draws one frame per call of
// the frame loop, and keeps the camera state every drawing class reads.
#include <boost/scoped_ptr.hpp>
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_plane.h"
#include "Shared/math/m_vector2.h"
#include "Shared/math/m_vector3.h"
#include "platform/d3d9/d3d9.h"

namespace PROCESSING { class cVars; }

namespace GRAPHICS {

class cEnumeration;
class cTextureState;

class cRender
{
public:
    cRender();
    ~cRender();
    cRender(const cRender&) = delete;
    cRender& operator=(const cRender&) = delete;

    // The Direct3D object and the desktop mode of adapter 0; windowed.
    bool CreateDirect3D();
    // Windowed flag and display mode from "fullscreen adapter" and
    // "fullscreen mode": 0 windowed, 1 the "fullscreen width/height/refresh
    // rate" settings over the desktop mode, 2 and up an enumerated mode. A
    // value naming no adapter or mode falls back to windowed, with a log line.
    void ChooseDisplayMode(const PROCESSING::cVars& settings, const cEnumeration* enumeration);
    // Creates the device on the first call, resets it on later ones. False
    // with the application's error text set.
    bool CreateDevice();
    // True when the device can draw this frame.
    bool CheckDevice();
    void RenderFrame();

    void BeginRender();
    void EndRender();

    // Also moves the frustum and the eye position.
    void SetViewMatrix(const MATH::cMatrix& view);
    // Planes of view x projection; the stored view is not changed.
    void UpdateFrustum(const MATH::cMatrix& view);
    // Field of view in DEGREES (MATH::cMatrix::SetPerspective takes
    // radians); the aspect is always 4/3.
    void SetPerspective(float fovDegrees, float zn, float zf);
    // Screen units: x 0..1 left to right, y 0..0.75 top to bottom.
    void SetOrthographic();
    // Floors x and y to whole pixels; both use the back-buffer width, since
    // screen units are fractions of the width.
    void SnapToPixel(MATH::cVector2* p) const;

    // Read directly by the drawing classes.
    BYTE rendering_;   // 1 between BeginRender and EndRender
    MATH::sPlane frustum_[MATH::FRUSTUM_PLANES];   // left, right, top, bottom, near, far
    MATH::cMatrix view_;
    MATH::cMatrix projection_;
    MATH::cVector3 light_;   // unit direction towards the light
    MATH::cVector3 eye_;     // camera position in the world
    boost::scoped_ptr<cTextureState> texturestate_;
    IDirect3D9* d3d_;
    IDirect3DDevice9* device_;
    D3DPRESENT_PARAMETERS presentparameters_;
    D3DDISPLAYMODE displaymode_;
    BYTE windowed_;

    static const UINT kSdkVersion = 0x80000020;

private:
    void FillPresentParameters();
    bool ResetDevice();
};

} // namespace GRAPHICS
