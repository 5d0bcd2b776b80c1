#pragma once
// The controller's stage, playbacks and zones windows: palettes that each show one route of the
// web library in a live web view filling the window. WebLibPaletteWindow keeps the controller and
// paints its background in the system's window colour, following the light and dark appearance
// from its opening to its closing.
#include <QPointer>
#include <QWidget>

#include "AppearanceListeners.h"
#include "controller/LiveWindow.h"
#include "controller/Vestro.h"

class LiveWebViewPanel;
class Vestro;

class WebLibPaletteWindow : public QWidget, public AppearanceListener {
  Q_OBJECT
 public:
  // The palettes' design size.
  static constexpr int kDesignWidth = 840;
  static constexpr int kDesignHeight = 600;

  ~WebLibPaletteWindow() override;

  Vestro* vestro() const { return mVestro; }
  void AppearanceChanged() override;

 signals:
  // The window's own opening and closing, for the subclasses and the controller.
  void Opening();
  void Closing();

 protected:
  WebLibPaletteWindow();
  // Stores the device, then builds the window around the panel the subclass made.
  void Constructor(Vestro* device, LiveWebViewPanel* panel);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<Vestro> mVestro;
  bool mOpened = false;
  bool mListening = false;
};

// One palette per route, its panel given its route and device before the window is built.
class LivePalette : public WebLibPaletteWindow {
  Q_OBJECT
 public:
  LivePalette(Vestro* device, const QString& route, const char* objectName);
  LiveWebViewPanel* panel() const { return mPanel; }

 private:
  LiveWebViewPanel* mPanel;
};

class StageWindow : public LivePalette {
  Q_OBJECT
 public:
  explicit StageWindow(Vestro* device);
  LiveWebViewPanel* StagePanel() const { return panel(); }
};

class PlaybacksWindow : public LivePalette {
  Q_OBJECT
 public:
  explicit PlaybacksWindow(Vestro* device);
  LiveWebViewPanel* PlaybacksPanel() const { return panel(); }
};

class ZonesWindow : public LivePalette {
  Q_OBJECT
 public:
  explicit ZonesWindow(Vestro* device);
  LiveWebViewPanel* ZonesPanel() const { return panel(); }
};

// The controller's handle of a palette: it shows and titles the window and hears it close.
class LivePaletteWindow : public LiveWindow {
  Q_OBJECT
 public:
  explicit LivePaletteWindow(LivePalette* palette);
  ~LivePaletteWindow() override;

  void Show() override;
  void SetTitle(const QString& title) override;
  // The palette's panel was bound when it was made.
  void BindPanel(Vestro*) override {}
  void ShowPanel() override;
  void ActivatePanel(bool) override {}

  LivePalette* palette() const { return mPalette; }

  // A new, hidden palette of the kind for the controller; none for the other kinds.
  static LivePaletteWindow* Make(LiveWindowKind kind, Vestro* vestro);

 private:
  QPointer<LivePalette> mPalette;
};
