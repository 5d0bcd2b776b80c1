// The factory the controller asks for its live windows: it makes each kind through the maker
// registered for it.
#include "App.h"

namespace {
class RegisteredLiveWindows : public LiveWindowFactory {
 public:
  explicit RegisteredLiveWindows(const QHash<int, App::LiveWindowMaker>& makers) : mMakers(makers) {}
  LiveWindow* MakeLiveWindow(LiveWindowKind kind, Vestro* vestro) override {
    const App::LiveWindowMaker maker = mMakers.value(int(kind));
    return maker ? maker(vestro) : nullptr;
  }

 private:
  const QHash<int, App::LiveWindowMaker>& mMakers;
};
}  // namespace

void App::SetLiveWindowMaker(LiveWindowKind kind, LiveWindowMaker maker) { mLiveWindowMakers.insert(int(kind), maker); }

void App::InstallLiveWindowFactory() {
  mLiveWindowFactory = std::make_unique<RegisteredLiveWindows>(mLiveWindowMakers);
  LiveWindowFactory::Install(mLiveWindowFactory.get());
}

void App::RemoveLiveWindowFactory() {
  if (LiveWindowFactory::Current() == mLiveWindowFactory.get()) LiveWindowFactory::Install(nullptr);
}
