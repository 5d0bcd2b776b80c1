#pragma once
// The channel values of one DMX universe in a single strip: a thin bar per channel, or a row of
// touching colour swatches, one per pixel of an LED fixture whose channels are grouped RGB,
// RGBW, RGBA or RGBAW. Drawn at fixed coordinates for a 516 by 39 control.
#include <QByteArray>
#include <QWidget>

class UniverseVisualizer : public QWidget {
  Q_OBJECT
 public:
  enum class DisplayType : qint64 { Bars = 0, RGB = 1, RGBW = 2, RGBA = 3, RGBAW = 4 };

  explicit UniverseVisualizer(QWidget* parent = nullptr);

  // One byte per channel, channel 1 first; at most 512 are drawn. Setting always redraws, also
  // when the block is the same, since the caller may have changed its contents.
  const QByteArray& data() const { return mData; }
  void setData(const QByteArray& data);

  // Any value other than the named ones shows the empty strip.
  DisplayType mode() const { return mMode; }
  void setMode(DisplayType mode);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QByteArray mData;
  DisplayType mMode = DisplayType::Bars;
};
