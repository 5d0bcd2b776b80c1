#include "WebLibPaletteWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>

#include "LiveWebViewPanel.h"
#include "controller/Vestro.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

WebLibPaletteWindow::WebLibPaletteWindow() : QWidget(nullptr, Qt::Window) {}

WebLibPaletteWindow::~WebLibPaletteWindow() {
  if (mListening) AppearanceListeners::Remove(this);
}

void WebLibPaletteWindow::Constructor(Vestro* device, LiveWebViewPanel* panel) {
  mVestro = device;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Part of the window's form, hidden until the controller shows it; it opens with the window.
  panel->setParent(this);
  panel->setApplyRevertVisible(false);
  layout->addWidget(panel);
  setMinimumSize(320, 240);
  resize(kDesignWidth, kDesignHeight);
  MainMenuBar::AttachShortcuts(this);
  MenuDispatcher::AddHandler(this, QStringLiteral("FileClose"), [this] {
    close();
    return true;
  });
}

void WebLibPaletteWindow::AppearanceChanged() {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  setPalette(colours);
}

void WebLibPaletteWindow::showEvent(QShowEvent* event) {
  if (!mOpened) {
    mOpened = true;
    setAutoFillBackground(true);
    // Registering calls AppearanceChanged at once: the colour is set before the window is seen.
    AppearanceListeners::Add(this);
    mListening = true;
    emit Opening();
  }
  QWidget::showEvent(event);
}

void WebLibPaletteWindow::closeEvent(QCloseEvent* event) {
  if (mListening) {
    AppearanceListeners::Remove(this);
    mListening = false;
  }
  emit Closing();
  QWidget::closeEvent(event);
}

LivePalette::LivePalette(Vestro* device, const QString& route, const char* objectName) : mPanel(new LiveWebViewPanel) {
  setObjectName(QLatin1String(objectName));
  mPanel->Constructor(route);
  mPanel->setVestro(device);
  Constructor(device, mPanel);
  // The panel opens, and launches its page, with the window.
  connect(this, &WebLibPaletteWindow::Opening, mPanel, [this] { mPanel->EmbedWithin(this); });
}

StageWindow::StageWindow(Vestro* device) : LivePalette(device, QStringLiteral("stage"), "StageWindow") {}
PlaybacksWindow::PlaybacksWindow(Vestro* device)
    : LivePalette(device, QStringLiteral("playbacks"), "PlaybacksWindow") {}
ZonesWindow::ZonesWindow(Vestro* device) : LivePalette(device, QStringLiteral("zones"), "ZonesWindow") {}

LivePaletteWindow::LivePaletteWindow(LivePalette* palette) : mPalette(palette) {
  connect(palette, &WebLibPaletteWindow::Closing, this, &LiveWindow::Close);
}

LivePaletteWindow::~LivePaletteWindow() { delete mPalette.data(); }

void LivePaletteWindow::Show() {
  if (!mPalette) return;
  mPalette->show();
  mPalette->raise();
  mPalette->activateWindow();
}

void LivePaletteWindow::SetTitle(const QString& title) {
  if (mPalette) mPalette->setWindowTitle(title);
}

void LivePaletteWindow::ShowPanel() {
  if (mPalette) mPalette->panel()->setVisible(true);
}

LivePaletteWindow* LivePaletteWindow::Make(LiveWindowKind kind, Vestro* vestro) {
  switch (kind) {
    case LiveWindowKind::Stage:
      return new LivePaletteWindow(new StageWindow(vestro));
    case LiveWindowKind::Playbacks:
      return new LivePaletteWindow(new PlaybacksWindow(vestro));
    case LiveWindowKind::Zones:
      return new LivePaletteWindow(new ZonesWindow(vestro));
    default:
      return nullptr;
  }
}
