#pragma once
// The launcher: the first window the player sees. A readme and status pane
// beside the tabs Connect, Register, Video and Config; it copies its fields
// to and from the settings and drives the connection steps until the player
// is logged in (Run returns true, the connection stays open for the game) or
// closes it (false).
#include <memory>
#include <string>
#include "Client/window/w_loaderfields.h"
#include "platform/win32/w32_types.h"

class Fl_Double_Window;
class Fl_Return_Button;
class Fl_Button;
class Fl_Input;
class Fl_Int_Input;
class Fl_Secret_Input;
class Fl_Check_Button;
class Fl_Choice;
class Fl_Tabs;
class Fl_Group;
class Fl_Text_Display;
class Fl_Text_Editor;
class Fl_Text_Buffer;
class Fl_Widget;
class Fl_Window;

namespace WINDOW {

class cLoaderSettings;
class cLoaderStep;

class cLoader
{
public:
    cLoader();
    ~cLoader();
    cLoader(const cLoader&) = delete;
    cLoader& operator=(const cLoader&) = delete;

    bool Init(HINSTANCE instance);
    bool Run(HINSTANCE instance);
    void SwitchTab(int tab);
    void AddStatus(const std::string& text);
    void FillModeList(int adapter);
    bool Step();

    // True when Init failed because no X display could be opened.
    bool NoDisplay() const { return nodisplay_; }

private:
    void ReadWidgets();
    void WriteWidgets(int tab);
    void Press();
    void Destroy();

    static int Dispatch(int event, Fl_Window* window);
    static void OnTabs(Fl_Widget* widget, void* data);
    static void OnConnect(Fl_Widget* widget, void* data);
    static void OnQuit(Fl_Widget* widget, void* data);
    static void OnWindow(Fl_Widget* widget, void* data);
    static void OnAdapter(Fl_Widget* widget, void* data);
    static void OnPassword(Fl_Widget* widget, void* data);

    int currenttab_;
    Fl_Double_Window* frame_;
    Fl_Return_Button* connect_;
    Fl_Input* regusername_;
    Fl_Secret_Input* regpassword_;
    Fl_Secret_Input* regconfirm_;
    Fl_Input* regemail_;
    Fl_Button* quit_;
    Fl_Text_Display* status_;
    Fl_Text_Buffer* statustext_;
    Fl_Tabs* tabs_;
    Fl_Group* pages_[4];
    Fl_Text_Editor* config_;
    Fl_Text_Buffer* configtext_;
    Fl_Input* address_;
    Fl_Int_Input* port_;
    Fl_Input* username_;
    Fl_Secret_Input* password_;
    Fl_Check_Button* remember_;
    Fl_Choice* adapters_;
    Fl_Choice* modes_;
    Fl_Check_Button* texture32_;
    Fl_Check_Button* depth24_;

    sLoaderFields fields_;
    std::unique_ptr<cLoaderSettings> settings_;
    std::unique_ptr<cLoaderStep> steps_;
    // 0 running, 1 logged in, 2 closed by the player.
    int outcome_;
    bool nodisplay_;

    // The launcher whose window gets the keyboard dispatch (one at a time).
    static cLoader* s_running;
};

} // namespace WINDOW
