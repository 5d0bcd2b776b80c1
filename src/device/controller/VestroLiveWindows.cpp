// The controller's nine free-standing live windows: one of each kind at a time, made on first
// use, forgotten (and released) when it closes.
#include "controller/LiveWindow.h"
#include "controller/Vestro.h"

struct Vestro::LiveWindowKindInfo {
  enum class Activation { None, Plain, Subscribing };
  LiveWindowKind kind;
  QPointer<LiveWindow> Vestro::*reference;
  void (Vestro::*closeHandler)(LiveWindow*);
  const char* titlePrefix;
  bool builtWithController;  // the front panel sizes itself to its bound panel; palettes bind their own
  bool bind;
  Activation activation;
};

void Vestro::ShowLiveWindow(const LiveWindowKindInfo& info) {
  QPointer<LiveWindow>& reference = this->*info.reference;
  if (reference) {
    reference->Show();
    return;
  }
  LiveWindowFactory* factory = LiveWindowFactory::Current();
  if (!factory) return;
  LiveWindow* window = factory->MakeLiveWindow(info.kind, info.builtWithController ? this : nullptr);
  if (!window) return;
  // Stored at once: a window whose set-up stops part of the way stays this kind's window until it closes.
  reference = window;
  window->SetTitle(QLatin1String(info.titlePrefix) + deviceName + QLatin1Char(')'));
  if (info.bind) window->BindPanel(this);
  window->Show();
  window->ShowPanel();
  if (info.activation != LiveWindowKindInfo::Activation::None)
    window->ActivatePanel(info.activation == LiveWindowKindInfo::Activation::Subscribing);
  const auto handler = info.closeHandler;
  connect(window, &LiveWindow::Close, this, [this, window, handler] { (this->*handler)(window); });
}

void Vestro::ForgetLiveWindow(QPointer<LiveWindow>& reference, LiveWindow* window) {
  reference = nullptr;
  if (window) window->deleteLater();
}

#define VS_LIVE_WINDOW(Name, prefix, withController, bind, activation)                \
  void Vestro::Show##Name##Window() {                                                 \
    static const LiveWindowKindInfo info{LiveWindowKind::Name,                        \
                                         &Vestro::m##Name##Window,                    \
                                         &Vestro::DelegateClose##Name##Window,        \
                                         prefix,                                      \
                                         withController,                              \
                                         bind,                                        \
                                         LiveWindowKindInfo::Activation::activation}; \
    ShowLiveWindow(info);                                                             \
  }                                                                                   \
  void Vestro::DelegateClose##Name##Window(LiveWindow* window) { ForgetLiveWindow(m##Name##Window, window); }

VS_LIVE_WINDOW(CPUInfo, "CPU Info (", false, true, Plain)
VS_LIVE_WINDOW(FrontPanel, "Front Panel (", true, true, Subscribing)
VS_LIVE_WINDOW(Playbacks, "Playbacks (", true, false, None)
VS_LIVE_WINDOW(Stage, "Stage (", true, false, None)
VS_LIVE_WINDOW(SystemClock, "System Clock (", false, true, Plain)
VS_LIVE_WINDOW(SystemLog, "System Log (", false, true, Plain)
VS_LIVE_WINDOW(Timecode, "Timecode (", false, true, Plain)
VS_LIVE_WINDOW(Variables, "Variables (", false, true, Plain)
VS_LIVE_WINDOW(Zones, "Zones (", true, false, None)

#undef VS_LIVE_WINDOW

void Vestro::CloseLiveWindows() {
  // The windows hold this controller; they go with it.
  for (QPointer<LiveWindow>* reference :
       {&mCPUInfoWindow, &mFrontPanelWindow, &mPlaybacksWindow, &mStageWindow, &mSystemClockWindow, &mSystemLogWindow,
        &mTimecodeWindow, &mVariablesWindow, &mZonesWindow}) {
    delete reference->data();
  }
}
