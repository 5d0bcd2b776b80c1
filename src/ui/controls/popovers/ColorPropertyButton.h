#pragma once
// The indicator colour button: a pill listing indicator states, each as a circular swatch that
// flashes with its pattern, followed by the state's name. A press on a swatch opens the colour
// and flash-pattern popover on that state; the popover edits the button's own colour list and
// every change it reports raises UserChanged.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "popovers/PopoverButton.h"

class ColorPropertyWindow;

class ColorPropertyButton : public PopoverButton {
  Q_OBJECT
 public:
  explicit ColorPropertyButton(QWidget* parent = nullptr);
  ~ColorPropertyButton() override;

  // The rows in display order and, for each, the position of its colour in propertyColors.
  QStringList propertyNames;
  QList<qint64> propertyIndices;
  // The indicator colour words by colour position; the open popover edits this very list.
  std::shared_ptr<QList<quint32>> propertyColors = std::make_shared<QList<quint32>>();
  // What a swatch shows in a dark step of its pattern.
  QColor offColor = QColor(0, 0, 0);
  bool allowsDefault = false;
  bool disableFlash = false;
  // The button flashes by itself, on the shared flash clock, while it is shown. Owners that
  // switch it off call IndicatorUpdateAction at each step themselves.
  bool useInternalTimer = true;

  // Advances the flash by one step; redraws only when some colour turns lit or dark.
  void IndicatorUpdateAction();

  int flashStep() const { return mFlashStep; }
  // True while the colour at the position is in a dark step.
  bool blinkState(int position) const { return position >= 0 && position < mBlink.size() && mBlink[position]; }
  ColorPropertyWindow* colorWindow() const;

 signals:
  void UserChanged();

 protected:
  bool EditorOpen() const override;
  void OpenEditor(int x) override;
  // The pill and the names are drawn once per look and kept; a flash step redraws swatches only.
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void OpenColorEditor(int row);
  void ChangeColorsHandler();
  void ColorEditorClosed();
  quint32 ColorOfRow(int row) const;

  // Everything the pill and the names depend on.
  struct Look {
    QStringList names;
    QList<bool> drawn;
    QSize size;
    bool pressed = false;
    QFont font;
    bool dark = false;
    QRgb text = 0;
    qreal ratio = 0;
    bool operator==(const Look&) const = default;
  };
  Look CurrentLook() const;
  void LayOut(const Look& look);

  int mFlashStep = 0;
  QList<bool> mBlink;
  QList<int> mXOrigin;
  // Each row's swatch; null for a row without colour.
  QList<QRect> mSwatches;
  QPixmap mBackdrop;
  Look mLook;
  QPointer<ColorPropertyWindow> mColorWindow;
  bool mColorWindowVisible = false;
};
