/*
 * Implements filing and the per-frame walks of the scheduler. Add rejects a null process with a
 * log line. Otherwise it gets a fresh random id from Insert, files the pointer in both maps and
 * stamps the id and priority onto the process. UpdateAll and RenderAll share Walk, and RenderAll
 * first sets the fixed projection through the replaceable setperspective_ hook.
 */
#include "Client/processing/p_processor.h"

#include <cstdlib>
#include "Client/graphics/g_render.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"

namespace PROCESSING {

namespace {

const float kFieldOfView = 30.0f;
const float kNearPlane = 3.0f;
const float kFarPlane = 50000.0f;

// Does nothing without an application object or a renderer, so lists can be drawn in tests.
void RendererPerspective(float fov, float nearplane, float farplane)
{
    if (g_resource && g_resource->render_)
        g_resource->render_->SetPerspective(fov, nearplane, farplane);
}

} // namespace

template <class P>
DWORD cProcessor::cCollection<P>::Insert(const ptr& p, DWORD priority)
{
    DWORD id;
    do {
        // Redraws until no filed process already holds the id.
        id = static_cast<DWORD>(std::rand()) & 0x7FFFFFFFu;
    } while (ids_.count(id));
    ids_[id] = p;
    // The pointer is filed under its priority too, so walks run by priority, then by id. For
    // example, priority-3 ids 9 and 40 run after every priority-2 entry.
    priorities_[priority][id] = p;
    return id;
}

template <class P>
template <class F>
void cProcessor::cCollection<P>::Walk(F call)
{
    // The order is fixed before the first call; each entry is checked
    // against the id map just before it runs, so a Clear from inside a
    // process skips the rest, and the copies keep the one running alive.
    std::vector<std::pair<DWORD, ptr>> order;
    order.reserve(ids_.size());
    for (const auto& level : priorities_)
        for (const auto& entry : level.second)
            order.emplace_back(entry.first, entry.second);
    for (const auto& entry : order) {
        auto filed = ids_.find(entry.first);
        // The same id with another pointer means the list was cleared and the id refilled, so the
        // stale entry is skipped.
        if (filed == ids_.end() || filed->second != entry.second)
            continue;
        call(*entry.second);
    }
}

void cProcessor::cMathList::Add(const ptr& process, DWORD priority)
{
    if (!process) {
        LogLine(__FILE__, __LINE__, "Null update process not filed", 0);
        return;
    }
    DWORD id = Insert(process, priority);
    Stamp(*process, id, priority);
}

void cProcessor::cMathList::UpdateAll(float dt)
{
    Walk([dt](cMathProcess& p) { p.Update(dt); });
}

cProcessor::cRenderList::cRenderList()
    : setperspective_(RendererPerspective)
{
}

void cProcessor::cRenderList::Add(const ptr& process, DWORD priority)
{
    if (!process) {
        LogLine(__FILE__, __LINE__, "Null render process not filed", 0);
        return;
    }
    DWORD id = Insert(process, priority);
    Stamp(*process, id, priority);
}

void cProcessor::cRenderList::RenderAll()
{
    if (setperspective_)
        setperspective_(kFieldOfView, kNearPlane, kFarPlane);
    Walk([](cRenderProcess& p) { p.Render(); });
}

cProcessor::cProcessor()
{
}

cProcessor::~cProcessor()
{
    // Empties both lists, so processes only this scheduler held are released with it.
    Clear();
}

void cProcessor::Clear()
{
    mathlist_.Clear();
    renderlist_.Clear();
}

} // namespace PROCESSING
