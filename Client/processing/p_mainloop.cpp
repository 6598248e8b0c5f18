#include "Client/processing/p_mainloop.h"

#include <cmath>
#include <exception>
#include <string>
#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/network/n_clientconnection.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_timer.h"
#include "Client/processing/p_userexception.h"
#include "Client/userinterface/u_keycontrol.h"
#include "platform/fmod/fmod.h"
#include "platform/win32/w32_keyboard.h"
#include "platform/win32/w32_message.h"
#include "platform/win32/w32_msgbox.h"
#include "platform/win32/w32_time.h"

using PROCESSING::g_resource;

namespace PROCESSING {

namespace {
bool (*g_init)(cResource&) = nullptr;

bool RunInit(cResource& resource)
{
    return g_init ? g_init(resource) : resource.Init(nullptr);
}

// Shows an error that ended the program: logged, shown while the game is
// still there behind the box, and only then is the application object
// shut down.
int EndWithError(const std::string& text)
{
    LogLine(__FILE__, __LINE__, text, 0);
    MessageBox(nullptr, text.c_str(), "Critical Error!", MB_OK | MB_TASKMODAL | MB_TOPMOST);
    delete g_resource;
    g_resource = nullptr;
    return 1;
}
} // namespace

void SetMainLoopInit(bool (*init)(cResource&))
{
    g_init = init;
}

DWORD AdvanceGameClock(DWORD clock, float dt, double& fraction)
{
    double ticks = fraction + static_cast<double>(dt) * 10000.0;
    if (!(ticks > 0.0)) {
        fraction = 0.0;
        return clock;
    }
    const double whole = std::floor(ticks);
    fraction = ticks - whole;
    // Whole ticks modulo 2^32, added with the unsigned wrap.
    const DWORD step = static_cast<DWORD>(static_cast<UINT64>(std::fmod(whole, 4294967296.0)));
    return clock + step;
}

} // namespace PROCESSING

int MainLoop()
{
    using namespace PROCESSING;
    MSG msg {};
    try {
        // Start.
        g_resource = nullptr;
        g_resource = new cResource();
        if (!RunInit(*g_resource)) {
            // The box first, then the shut-down.
            const std::string text = g_resource->errortext_;
            if (!text.empty()) {
                LogLine(__FILE__, __LINE__, text, 0);
                MessageBox(nullptr, text.c_str(), "Fatal error", MB_OK | MB_ICONEXCLAMATION);
            }
            delete g_resource;
            g_resource = nullptr;
            return text.empty() ? 0 : 2;
        }

        // Before the first frame.
        // 3. Orthographic projection and an identity view on the renderer.
        if (g_resource->render_) {
            g_resource->render_->SetOrthographic();
            g_resource->render_->SetViewMatrix(MATH::cMatrix());
        }
        // 4. Drop the keyboard events buffered so far (key control).
        if (g_resource->keycontrol_)
            g_resource->keycontrol_->FlushKeyboard();

        double clockFraction = 0.0;
        for (;;) {
            // 1. At most one window message per frame.
            if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                if (!GetMessage(&msg, nullptr, 0, 0))
                    break;
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }

            // 2. Escape (only while our window has the keyboard) or the quit flag.
            if (GetAsyncKeyState(VK_ESCAPE) || g_resource->quit_ == 1)
                break;

            // 3. Seconds since the last frame.
            const float dt = g_resource->timer_ ? g_resource->timer_->Elapsed(true) : 0.0f;

            // 4. Game clock in 1/10000 s.
            g_resource->gameclock_ = AdvanceGameClock(g_resource->gameclock_, dt, clockFraction);

            // 5. No time has passed: yield.
            if (dt == 0.0f) {
                Sleep(1);
                continue;
            }

            // 6. Idle seconds of the connection; more than 30 means the server is gone.
            //    Only a game that has had a server can lose it: before anything
            //    connected (no launcher run) there is nothing to time out.
            if (NETWORK::cClientConnection* connection = g_resource->connection_.get()) {
                if (connection->EverConnected()) {
                    connection->idleseconds_ += dt;
                    // A frame that long (the second start-up stage runs
                    // inside one) has left what the server sent meanwhile
                    // unread: a keep-alive among it still counts. A packet
                    // handled here that ends the game keeps its own reason.
                    if (connection->idleseconds_ > 30.0f)
                        connection->HandleArrived([connection] {
                            return connection->idleseconds_ <= 30.0f || g_resource->quit_ == 1;
                        });
                    if (connection->idleseconds_ > 30.0f && g_resource->quit_ != 1) {
                        LogLine(__FILE__, __LINE__, "Server ping timeout (30 seconds)", 0);
                        g_resource->errortext_ = "Connection to server lost (ping timeout)";
                        break;
                    }
                }
            }

            // 7. Poll the connection: receive and dispatch packets, send the queued ones.
            //    Harmless while nothing is connected.
            if (NETWORK::cClientConnection* connection = g_resource->connection_.get()) {
                connection->Poll();
                // The server closed the connection, or a send or receive failed:
                // nothing will come any more, so the game ends now rather than at
                // the keep-alive time-out, which is for a server gone silent.
                // A packet handled in the same poll may already have ended the
                // game with its own reason (a server often says why, then
                // closes); that reason is the one the player sees. So packets
                // received before the close that are still waiting for the
                // parser (the poll ran out of time) are handled first, on the
                // next frames.
                if (connection->EverConnected() && !connection->connected_ && !connection->PacketsWaiting()) {
                    if (g_resource->errortext_.empty() && g_resource->quit_ != 1)
                        g_resource->errortext_ = "Connection to server lost";
                    break;
                }
            }

            // 8. Sound update (streams and 3-D channels).
            FSOUND_Update();

            // 9. Key control: deliver the buffered keyboard events.
            if (g_resource->keycontrol_)
                g_resource->keycontrol_->Update();

            // 10. Simulation: the scheduler's update processes once loading is
            //     finished (handshake flag 0xFF), else the loading screen and the
            //     font manager.
            if (g_resource->loadinit_) {
                if (g_resource->loadinit_->handshake_ == cLoadInit::HANDSHAKE_DONE) {
                    if (g_resource->processor_)
                        g_resource->processor_->mathlist_.UpdateAll(dt);
                } else {
                    g_resource->loadinit_->Update();
                    if (g_resource->fonts_)
                        g_resource->fonts_->Update(dt);
                }
            }

            // 11. Drawing when the device is usable, else yield.
            if (g_resource->render_ && g_resource->render_->CheckDevice())
                g_resource->render_->RenderFrame();
            else
                Sleep(1);
        }

        // After the loop.
        const std::string text = g_resource->errortext_;
        if (!text.empty())
            LogLine(__FILE__, __LINE__, text, 0);
        delete g_resource;
        g_resource = nullptr;
        if (!text.empty()) {
            MessageBox(nullptr, text.c_str(), "Error", MB_OK | MB_ICONEXCLAMATION);
            return 3;
        }
        return static_cast<int>(msg.message == WM_QUIT ? msg.wParam : 0);
    } catch (cUserException& error) {
        return EndWithError(std::string(error.what()) + "\n" + error.GetCallStackText());
    } catch (std::exception& error) {
        // Not one of ours: no call stack was taken, but the player still
        // learns why the game ended, and the settings are saved.
        return EndWithError(error.what());
    } catch (...) {
        return EndWithError("Unknown error");
    }
}
