#pragma once
// The scheduler: two ordered collections of processes, one updated and one
// drawn each frame, in ascending priority and, within a priority, ascending
// random id. Processes are held by shared pointer (jointly with whoever else
// keeps them) and leave only when the scheduler is cleared, which the game
// states do on their way out.
//
// Walks are safe against the scheduler being changed from inside a process:
// a process cleared during a walk is not called again in that walk (and
// stays alive until the walk is over), one filed during a walk is first
// called in the next.
#include <functional>
#include <map>
#include <vector>
#include <boost/shared_ptr.hpp>
#include "platform/win32/w32_types.h"
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"

namespace PROCESSING {

class cProcessor
{
public:
    // Priorities of the program's processes; lower runs first. The pointer
    // is drawn last so that it sits on top of everything.
    enum : DWORD {
        PRIORITY_POINTER_UPDATE = 1,
        PRIORITY_USERSHIP = 2,
        PRIORITY_SKYBOX = 3,
        PRIORITY_UNIVERSE = 4,
        PRIORITY_PARTICLES = 5,
        PRIORITY_SHIPCONTROLER = 10,
        PRIORITY_OVERLAY = 10,
        PRIORITY_MENUBACKGROUND = 11,
        PRIORITY_GUI = 12,
        PRIORITY_FPS = 12,
        PRIORITY_STARBASE = 12,
        PRIORITY_CONSOLE = 13,
        PRIORITY_POINTER_RENDER = 15,
        PRIORITY_FONTS = 20,
    };

    // What both collections share: the id map and the priority map.
    template <class P>
    class cCollection
    {
    public:
        typedef boost::shared_ptr<P> ptr;

        size_t Count() const { return ids_.size(); }
        // Every filed process in id order.
        std::vector<ptr> Filed() const
        {
            std::vector<ptr> all;
            for (const auto& entry : ids_)
                all.push_back(entry.second);
            return all;
        }
        // How many times this very object is filed (tests and sanity checks).
        size_t Occurrences(const P* p) const
        {
            size_t n = 0;
            for (const auto& entry : ids_)
                n += entry.second.get() == p;
            return n;
        }
        void Clear()
        {
            // Swap out first: destroying a process may reach back into the
            // scheduler, which must then already look empty.
            std::map<DWORD, ptr> ids;
            std::map<DWORD, std::map<DWORD, ptr>> priorities;
            ids.swap(ids_);
            priorities.swap(priorities_);
        }

    protected:
        // Files p and returns its new id, unique within this collection.
        DWORD Insert(const ptr& p, DWORD priority);
        template <class F>
        void Walk(F call);

    private:
        std::map<DWORD, ptr> ids_;
        std::map<DWORD, std::map<DWORD, ptr>> priorities_;
    };

    class cMathList : public cCollection<cMathProcess>
    {
    public:
        void Add(const ptr& process, DWORD priority);
        void UpdateAll(float dt);
    };

    class cRenderList : public cCollection<cRenderProcess>
    {
    public:
        cRenderList();
        void Add(const ptr& process, DWORD priority);
        // Sets the perspective projection, then draws every process.
        void RenderAll();

        // Field of view in degrees, near and far plane: the projection of
        // the 3-D scene. Replaced by tests that have no renderer.
        std::function<void(float, float, float)> setperspective_;
    };

    cProcessor();
    ~cProcessor();
    cProcessor(const cProcessor&) = delete;
    cProcessor& operator=(const cProcessor&) = delete;

    void Clear();

    cMathList mathlist_;
    cRenderList renderlist_;

private:
    static void Stamp(cMathProcess& p, DWORD id, DWORD priority)
    {
        p.updateid_ = id;
        p.updatepriority_ = priority;
    }
    static void Stamp(cRenderProcess& p, DWORD id, DWORD priority)
    {
        p.renderid_ = id;
        p.renderpriority_ = priority;
    }
};

} // namespace PROCESSING
