#pragma once
// Helpers shared by the splitter tests: a host window, a log recorder, pixel reading.
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "DebugExtensions.h"
#include "RecordingPresenter.h"
#include "ScopedLog.h"
#include "splitter/SmartSplitter.h"

namespace SplitterTest {

// A top-level window holding a splitter and the controls around it; the splitter is created
// last unless the test creates it itself, and nothing is initialised before the test asks.
struct SplitterHost {
  explicit SplitterHost(int width = 400, int height = 400) : window(std::make_unique<QWidget>()) {
    window->resize(width, height);
  }
  template <typename T = QWidget>
  T* add(int x, int y, int width, int height, QWidget* parent = nullptr) {
    auto* widget = new T(parent ? parent : window.get());
    widget->setGeometry(x, y, width, height);
    return widget;
  }
  SmartSplitter* addSplitter(int x, int y, int width, int height) { return add<SmartSplitter>(x, y, width, height); }
  std::unique_ptr<QWidget> window;
};

// The widget as drawn, at device pixel ratio 1.
inline QImage Render(QWidget* widget) {
  QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

inline QRgb GreyPixel(double value) { return QColor::fromHsvF(0, 0, value).rgb(); }

}  // namespace SplitterTest
