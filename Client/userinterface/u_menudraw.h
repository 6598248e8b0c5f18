#pragma once
// Small helpers the menu widgets share for their vertex objects.
#include <boost/shared_ptr.hpp>
#include "platform/win32/w32_types.h"

namespace GRAPHICS { class cStandardVBObject; }

namespace USERINTERFACE {

// A new object from the application's vertex-buffer manager; null when
// there is none (no device yet, or tests without one). Menus skip drawing
// what they could not get.
boost::shared_ptr<GRAPHICS::cStandardVBObject> MakeMenuObject(bool dynamic, DWORD format, DWORD count);

// Two position-and-colour vertices (format 1) at `first`; false when they
// do not fit.
bool SetMenuLine(GRAPHICS::cStandardVBObject& object, DWORD first, float x0, float y0, float x1, float y1,
                 DWORD colour, float z);

// A triangle or line list from one object with the renderer's projection;
// nothing for a null object or no primitives.
void DrawMenuObject(GRAPHICS::cStandardVBObject* object, bool triangles, DWORD start, DWORD primitives);

} // namespace USERINTERFACE
