#include "Client/window/w_loader.h"

#include <cstdio>
#include <cstdlib>
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Text_Editor.H>

#include "Client/processing/p_resource.h"
#include "Client/window/w_loaderchoice.h"
#include "Client/window/w_loadersettings.h"
#include "Client/window/w_loaderstep.h"
#include "platform/win32/w32_message.h"
#include "platform/win32/w32_codepage.h"

namespace {

// Sizes of the dialog, in pixels.
const int kWidth = 600;
const int kHeight = 250;
const int kTabsX = 310;
const int kTabsY = 5;
const int kTabsW = 285;
const int kTabsH = 210;
// The pages fill the tab control below its row of tabs.
const int kTabRow = 25;
const int kPageX = kTabsX;
const int kPageY = kTabsY + kTabRow;
const int kPageW = kTabsW;
const int kPageH = kTabsH - kTabRow;
const int kLabelX = 100;          // controls start here; their labels end left of it
const int kEditW = kPageW - kLabelX - 10;
const int kRowH = 20;
// The Windows default GUI font is about this size; the 20-pixel rows need it.
const int kFontSize = 12;

// Opens the X display for FLTK ourselves: FLTK's own attempt ends the
// process when there is none. Defined at the end of the file, away from the
// macros of the X headers.
bool OpenDisplay();

// The game's texts are Windows-1252 with CR LF; FLTK wants UTF-8 with LF.
std::string GameToDisplay(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out += c;
    return Cp1252ToUtf8(out);
}

std::string DisplayToGame(const char* text)
{
    return Utf8ToCp1252(text ? text : "");
}

// readme.txt may be written in either encoding: keep it when it already is
// UTF-8, else read it as Windows-1252.
std::string ReadReadme()
{
    std::string text;
    FILE* file = std::fopen("readme.txt", "rb");
    if (!file)
        return text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    std::fclose(file);
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out += c;
    return IsValidUtf8(out) ? out : Cp1252ToUtf8(out);
}

// Menu item texts are parsed by FLTK ('/' opens a submenu, '&' marks a
// shortcut); adapter names must show as they are.
std::string MenuText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '/' || c == '\\')
            out += '\\';
        if (c == '&')
            out += '&';
        out += c;
    }
    if (!out.empty() && out[0] == '_')
        out = " " + out;
    return out;
}

} // namespace

namespace WINDOW {

cLoader* cLoader::s_running = nullptr;

cLoader::cLoader()
    : currenttab_(0), frame_(nullptr), connect_(nullptr), regusername_(nullptr),
      regpassword_(nullptr), regconfirm_(nullptr), regemail_(nullptr), quit_(nullptr),
      status_(nullptr), statustext_(nullptr), tabs_(nullptr), pages_{nullptr, nullptr, nullptr, nullptr},
      config_(nullptr), configtext_(nullptr), address_(nullptr), port_(nullptr),
      username_(nullptr), password_(nullptr), remember_(nullptr), adapters_(nullptr),
      modes_(nullptr), texture32_(nullptr), depth24_(nullptr), outcome_(0), nodisplay_(false)
{
}

cLoader::~cLoader()
{
    Destroy();
}

bool cLoader::Init(HINSTANCE /*instance*/)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->render_ || !res->config_ || !res->connection_ || !res->loginprocessor_)
        return false;
    if (!OpenDisplay()) {
        nodisplay_ = true;
        return false;
    }
    settings_.reset(new cLoaderSettings(*res->config_, res->enumeration_.get()));
    steps_.reset(new cLoaderStep(*res->connection_, *res->loginprocessor_, *res->config_,
                                 [this](const std::string& text) { AddStatus(text); }));
    outcome_ = 0;

    // 1. Frame, centred.
    frame_ = new Fl_Double_Window(kWidth, kHeight, "Kestrelon v0.0.1.50");
    frame_->position((Fl::w() - kWidth) / 2, (Fl::h() - kHeight) / 2);
    frame_->callback(OnWindow, this);

    // 2. Status pane with the readme.
    statustext_ = new Fl_Text_Buffer();
    statustext_->text(ReadReadme().c_str());
    status_ = new Fl_Text_Display(5, 5, 300, 240);
    status_->buffer(statustext_);
    status_->textfont(FL_COURIER);
    status_->textsize(kFontSize);
    status_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
    status_->color(FL_WHITE);

    // 3. Tabs.
    tabs_ = new Fl_Tabs(kTabsX, kTabsY, kTabsW, kTabsH);
    tabs_->callback(OnTabs, this);
    tabs_->labelsize(kFontSize);

    // 4. Connect page.
    pages_[0] = new Fl_Group(kPageX, kPageY, kPageW, kPageH, "Connect");
    pages_[0]->labelsize(kFontSize);
    address_ = new Fl_Input(kPageX + kLabelX, kPageY + 5, kEditW, kRowH, "Address:");
    port_ = new Fl_Int_Input(kPageX + kLabelX, kPageY + 27, 50, kRowH, "Port:");
    username_ = new Fl_Input(kPageX + kLabelX, kPageY + 49, kEditW, kRowH, "Username:");
    password_ = new Fl_Secret_Input(kPageX + kLabelX, kPageY + 71, kEditW, kRowH, "Password:");
    password_->when(FL_WHEN_CHANGED);
    password_->callback(OnPassword, this);
    remember_ = new Fl_Check_Button(kPageX + 5, kPageY + 93, kPageW - 15, kRowH,
                                    "Remember username and password.");
    address_->value(GameToDisplay(fields_.address).c_str());
    port_->value(GameToDisplay(fields_.port).c_str());
    username_->value(GameToDisplay(fields_.username).c_str());
    password_->value(GameToDisplay(fields_.password).c_str());
    pages_[0]->end();

    // 5. Register page.
    pages_[1] = new Fl_Group(kPageX, kPageY, kPageW, kPageH, "Register");
    pages_[1]->labelsize(kFontSize);
    regusername_ = new Fl_Input(kPageX + kLabelX, kPageY + 8, kEditW, kRowH, "Username:");
    regpassword_ = new Fl_Secret_Input(kPageX + kLabelX, kPageY + 30, kEditW, kRowH, "Password:");
    regconfirm_ = new Fl_Secret_Input(kPageX + kLabelX, kPageY + 52, kEditW, kRowH, "Confirm:");
    regemail_ = new Fl_Input(kPageX + kLabelX, kPageY + 74, kEditW, kRowH, "Email:");
    pages_[1]->end();
    pages_[1]->hide();

    // 6. Video page.
    pages_[2] = new Fl_Group(kPageX, kPageY, kPageW, kPageH, "Video");
    pages_[2]->labelsize(kFontSize);
    adapters_ = new cLoaderChoice(kPageX + kLabelX, kPageY + 5, kEditW, kRowH, "Display Adapter:");
    adapters_->callback(OnAdapter, this);
    modes_ = new cLoaderChoice(kPageX + kLabelX, kPageY + 27, kEditW, kRowH, "Display Mode:");
    texture32_ = new Fl_Check_Button(kPageX + 5, kPageY + 49, kPageW - 15, kRowH,
                                     "Use 32-bit texture depth.");
    depth24_ = new Fl_Check_Button(kPageX + 5, kPageY + 71, kPageW - 15, kRowH,
                                   "Use 24-bit depth buffer.");
    pages_[2]->end();
    pages_[2]->hide();

    // 8. Config page: the editor fills it. (A page of its own, because the
    // tabs take their colours from the page widget.)
    pages_[3] = new Fl_Group(kPageX, kPageY, kPageW, kPageH, "Config");
    pages_[3]->labelsize(kFontSize);
    configtext_ = new Fl_Text_Buffer();
    config_ = new Fl_Text_Editor(kPageX, kPageY, kPageW, kPageH);
    config_->buffer(configtext_);
    config_->textfont(FL_COURIER);
    config_->textsize(kFontSize);
    pages_[3]->end();
    pages_[3]->hide();
    tabs_->end();

    // 10. Buttons.
    connect_ = new Fl_Return_Button(310, 220, 140, 25, "Connect");
    connect_->labelsize(kFontSize);
    connect_->callback(OnConnect, this);
    quit_ = new Fl_Button(455, 220, 140, 25, "Quit");
    quit_->labelsize(kFontSize);
    quit_->callback(OnQuit, this);
    frame_->end();

    for (Fl_Widget* w : {(Fl_Widget*)address_, (Fl_Widget*)port_, (Fl_Widget*)username_,
                         (Fl_Widget*)password_, (Fl_Widget*)regusername_, (Fl_Widget*)regpassword_,
                         (Fl_Widget*)regconfirm_, (Fl_Widget*)regemail_, (Fl_Widget*)adapters_,
                         (Fl_Widget*)modes_, (Fl_Widget*)remember_, (Fl_Widget*)texture32_,
                         (Fl_Widget*)depth24_})
        w->labelsize(kFontSize);
    for (Fl_Input* in : {address_, (Fl_Input*)port_, username_, (Fl_Input*)password_, regusername_,
                         (Fl_Input*)regpassword_, (Fl_Input*)regconfirm_, regemail_})
        in->textsize(kFontSize);
    adapters_->textsize(kFontSize);
    modes_->textsize(kFontSize);

    // 7. Adapters and the modes of the first.
    for (const std::string& name : settings_->AdapterNames()) {
        const std::string text = IsValidUtf8(name) ? name : Cp1252ToUtf8(name);
        adapters_->add(MenuText(text).c_str(), 0, nullptr, nullptr, 0);
    }
    if (adapters_->size() > 1)
        adapters_->value(0);
    FillModeList(0);

    // 9. The Connect tab.
    currenttab_ = cLoaderSettings::TAB_NONE;
    SwitchTab(cLoaderSettings::TAB_CONNECT);

    frame_->show();
    s_running = this;
    Fl::event_dispatch(Dispatch);
    Fl::focus(username_);
    return true;
}

bool cLoader::Run(HINSTANCE instance)
{
    if (!Init(instance))
        return false;
    while (outcome_ == 0) {
        if (Step()) {
            outcome_ = 1;
            break;
        }
        // Idle, nothing can happen before the next event; during a login the
        // server's answers are polled a hundred times a second.
        Fl::wait(steps_->GetStep() == cLoaderStep::STEP_IDLE ? 0.5 : 0.01);
        // Closing the dialog, or Ctrl+C / SIGTERM in the terminal, cancels.
        if ((!frame_->shown() || W32_QuitRequested()) && outcome_ == 0)
            outcome_ = 2;
    }
    if (outcome_ != 1)
        steps_->Cancel();
    SwitchTab(cLoaderSettings::TAB_NONE);
    Destroy();
    return outcome_ == 1;
}

void cLoader::SwitchTab(int tab)
{
    if (!frame_)
        return;
    if (currenttab_ != cLoaderSettings::TAB_NONE) {
        ReadWidgets();
        settings_->Store(currenttab_, fields_);
    }
    if (tab != cLoaderSettings::TAB_NONE) {
        settings_->Load(tab, fields_);
        WriteWidgets(tab);
        connect_->label(tab == cLoaderSettings::TAB_REGISTER ? "Register" : "Connect");
        connect_->redraw();
        if (tabs_->value() != pages_[tab])
            tabs_->value(pages_[tab]);
    }
    currenttab_ = tab;
}

void cLoader::AddStatus(const std::string& text)
{
    if (!statustext_)
        return;
    statustext_->append(GameToDisplay(text).c_str());
    status_->insert_position(statustext_->length());
    status_->show_insert_position();
    // Shown at once, whatever the step does next.
    Fl::flush();
}

void cLoader::FillModeList(int adapter)
{
    if (!modes_)
        return;
    modes_->clear();
    for (const std::string& name : settings_->ModeNames(adapter))
        modes_->add(MenuText(name).c_str(), 0, nullptr, nullptr, 0);
    modes_->value(0);
    modes_->redraw();
}

bool cLoader::Step()
{
    if (!steps_)
        return false;
    const BYTE step = steps_->GetStep();
    if (step == cLoaderStep::STEP_IDLE)
        return false;
    // The steps that send read what the player typed at that moment.
    if (step == cLoaderStep::STEP_LOGIN || step == cLoaderStep::STEP_REGISTER)
        ReadWidgets();
    const bool done = steps_->Step(fields_);
    if (steps_->GetStep() == cLoaderStep::STEP_IDLE && connect_ && !connect_->active())
        connect_->activate();
    return done;
}

void cLoader::ReadWidgets()
{
    fields_.address = DisplayToGame(address_->value());
    fields_.port = DisplayToGame(port_->value());
    fields_.username = DisplayToGame(username_->value());
    fields_.password = DisplayToGame(password_->value());
    fields_.remember = remember_->value() != 0;
    fields_.regusername = DisplayToGame(regusername_->value());
    fields_.regpassword = DisplayToGame(regpassword_->value());
    fields_.regconfirm = DisplayToGame(regconfirm_->value());
    fields_.regemail = DisplayToGame(regemail_->value());
    fields_.adapter = adapters_->value() < 0 ? 0 : adapters_->value();
    fields_.mode = modes_->value() < 0 ? 0 : modes_->value();
    fields_.texture32 = texture32_->value() != 0;
    fields_.depth24 = depth24_->value() != 0;
    char* config = configtext_->text();
    fields_.configtext = DisplayToGame(config);
    std::free(config);
}

void cLoader::WriteWidgets(int tab)
{
    switch (tab) {
    case cLoaderSettings::TAB_CONNECT:
        address_->value(GameToDisplay(fields_.address).c_str());
        port_->value(GameToDisplay(fields_.port).c_str());
        username_->value(GameToDisplay(fields_.username).c_str());
        password_->value(GameToDisplay(fields_.password).c_str());
        remember_->value(fields_.remember ? 1 : 0);
        break;
    case cLoaderSettings::TAB_VIDEO:
        if (fields_.adapter < adapters_->size() - 1)
            adapters_->value(fields_.adapter);
        FillModeList(fields_.adapter);
        if (fields_.mode < modes_->size() - 1)
            modes_->value(fields_.mode);
        texture32_->value(fields_.texture32 ? 1 : 0);
        depth24_->value(fields_.depth24 ? 1 : 0);
        break;
    case cLoaderSettings::TAB_CONFIG:
        configtext_->text(GameToDisplay(fields_.configtext).c_str());
        break;
    default:
        break;
    }
}

void cLoader::Press()
{
    if (steps_->GetStep() != cLoaderStep::STEP_IDLE)
        return;
    if (currenttab_ != cLoaderSettings::TAB_CONNECT && currenttab_ != cLoaderSettings::TAB_REGISTER)
        return;
    SwitchTab(currenttab_);
    if (steps_->Begin(currenttab_ == cLoaderSettings::TAB_REGISTER))
        connect_->deactivate();
}

void cLoader::Destroy()
{
    if (s_running == this) {
        s_running = nullptr;
        Fl::event_dispatch(nullptr);
    }
    if (!frame_)
        return;
    frame_->hide();
    delete frame_;
    frame_ = nullptr;
    delete statustext_;
    statustext_ = nullptr;
    delete configtext_;
    configtext_ = nullptr;
    // Let the window disappear from the screen before the game window opens.
    Fl::check();
}

void cLoader::OnTabs(Fl_Widget* /*widget*/, void* data)
{
    cLoader* self = static_cast<cLoader*>(data);
    Fl_Widget* page = self->tabs_->value();
    const int tab = self->tabs_->find(page);
    if (tab >= 0 && tab <= cLoaderSettings::TAB_CONFIG && tab != self->currenttab_)
        self->SwitchTab(tab);
}

void cLoader::OnConnect(Fl_Widget* /*widget*/, void* data)
{
    cLoader* self = static_cast<cLoader*>(data);
    // Enter arrives here only as the button's shortcut, which Dispatch has
    // already decided on.
    if (Fl::event() == FL_SHORTCUT)
        return;
    self->Press();
}

int cLoader::Dispatch(int event, Fl_Window* window)
{
    // Enter is the Connect button wherever the focus is, except in the two
    // lists (where it opens the list) and in the config editor (a new line).
    // FLTK would otherwise use it in an unedited input to move the focus on.
    // Tab leaves the config editor for the Connect button instead of
    // typing a tab character, as it leaves every other page. Tab on the row
    // of tabs enters the page shown (FLTK would skip the page and go on to
    // the buttons).
    cLoader* self = s_running;
    if (!self || event != FL_KEYBOARD || Fl::grab() || window != self->frame_)
        return Fl::handle_(event, window);
    Fl_Widget* focus = Fl::focus();
    const int key = Fl::event_key();
    if (key == FL_Enter || key == FL_KP_Enter) {
        if (focus != self->adapters_ && focus != self->modes_ && focus != self->config_) {
            self->Press();
            return 1;
        }
    } else if (key == FL_Tab && focus == self->config_ && !Fl::event_state(FL_SHIFT)) {
        Fl::focus(self->connect_);
        self->frame_->redraw();
        return 1;
    } else if (key == FL_Tab && focus == self->tabs_ && !Fl::event_state(FL_SHIFT) &&
               self->currenttab_ >= cLoaderSettings::TAB_CONNECT &&
               self->currenttab_ <= cLoaderSettings::TAB_CONFIG) {
        Fl_Widget* const into[] = {self->address_, self->connect_, self->adapters_, self->config_};
        into[self->currenttab_]->take_focus();
        self->frame_->redraw();
        return 1;
    }
    return Fl::handle_(event, window);
}

void cLoader::OnQuit(Fl_Widget* /*widget*/, void* data)
{
    static_cast<cLoader*>(data)->outcome_ = 2;
}

void cLoader::OnWindow(Fl_Widget* /*widget*/, void* data)
{
    // Escape and the close box both end here.
    static_cast<cLoader*>(data)->outcome_ = 2;
}

void cLoader::OnAdapter(Fl_Widget* /*widget*/, void* data)
{
    cLoader* self = static_cast<cLoader*>(data);
    self->FillModeList(self->adapters_->value());
}

void cLoader::OnPassword(Fl_Widget* /*widget*/, void* data)
{
    // Any edit means the field no longer holds the remembered digest.
    static_cast<cLoader*>(data)->fields_.digestunedited = false;
}

} // namespace WINDOW

// Last in the file: the X headers define macros (Status, None, Bool) that
// would clash with names above.
#include <FL/x.H>
#include <dlfcn.h>

namespace {

bool OpenDisplay()
{
    if (fl_display)
        return true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    // FLTK's own opening ends the process when the display is unreachable,
    // so we try first. Xlib is loaded with FLTK; it is looked up rather
    // than linked because the program does not link X itself.
    typedef Display* (*tOpenDisplay)(const char*);
    const tOpenDisplay open = reinterpret_cast<tOpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    if (!open)
        return false;
    Display* display = open(nullptr);
    if (!display)
        return false;
    fl_open_display(display);
    return true;
}

} // namespace
