#include "Client/processing/p_statebase.h"

#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_ortho.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/sound/s_music.h"
#include "Client/userinterface/u_directinput.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_fpsdisplay.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_mousejoystickin.h"

namespace PROCESSING {

// The shared processes belong to the application object and survive every
// switch; each state files them again.
cStateBase::cStateBase(DWORD kind)
{
    if (!g_resource)
        return;
    g_resource->statekind_ = kind;
    cProcessor* processor = g_resource->processor_.get();
    if (!processor)
        return;

    if (g_resource->ortho_)
        processor->renderlist_.Add(g_resource->ortho_, cProcessor::PRIORITY_OVERLAY);

    if (g_resource->pointer_) {
        g_resource->pointer_->SetMode(kind);
        processor->mathlist_.Add(g_resource->pointer_, cProcessor::PRIORITY_POINTER_UPDATE);
        processor->renderlist_.Add(g_resource->pointer_, cProcessor::PRIORITY_POINTER_RENDER);
    }
    if (g_resource->guimanager_) {
        processor->renderlist_.Add(g_resource->guimanager_, cProcessor::PRIORITY_GUI);
        processor->mathlist_.Add(g_resource->guimanager_, cProcessor::PRIORITY_GUI);
    }

    // The scheduler alone holds the frame-rate display: it goes with the state.
    boost::shared_ptr<USERINTERFACE::cFpsDisplay> fps(new USERINTERFACE::cFpsDisplay());
    processor->renderlist_.Add(fps, cProcessor::PRIORITY_FPS);
    processor->mathlist_.Add(fps, cProcessor::PRIORITY_FPS);

    if (g_resource->console_) {
        processor->renderlist_.Add(g_resource->console_, cProcessor::PRIORITY_CONSOLE);
        processor->mathlist_.Add(g_resource->console_, cProcessor::PRIORITY_CONSOLE);
        g_resource->console_->RegisterKeys();
    }

    if (g_resource->fonts_)
        processor->mathlist_.Add(g_resource->fonts_, cProcessor::PRIORITY_FONTS);

    // The old state's destructor cleared every binding; the music keys come
    // back with each state.
    if (g_resource->music_)
        g_resource->music_->RegisterKeys();

    // A new state starts without stale clicks.
    if (g_resource->directinput_)
        g_resource->directinput_->FlushMouse(0);
}

// Members of the derived state are gone by now. Then: the GUI manager's
// elements (gauges, menus), the scheduler, every particle system, every key
// binding. The scheduler goes before the particle systems: the world
// objects it takes down end their emitters on the way.
cStateBase::~cStateBase()
{
    if (!g_resource)
        return;
    if (g_resource->guimanager_)
        g_resource->guimanager_->Clear();
    if (g_resource->processor_)
        g_resource->processor_->Clear();
    if (g_resource->particles_)
        g_resource->particles_->Clear();
    if (g_resource->keycontrol_)
        g_resource->keycontrol_->ClearBindings();
}

} // namespace PROCESSING
