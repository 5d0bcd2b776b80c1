#pragma once
// The colour and flash-pattern popover of an indicator colour button ("Indicator Colors"): the
// button's states in a list, the colour palette of the selected state and a button that picks
// its flash pattern from a menu of pattern pictures. It edits the button's own colour list and
// reports every change at once (ChangeColors); there is no cancel. Done, Escape and Enter close
// it, after WillBeClosing. It is window-modal to the button's window.
#include <QColor>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class ColorPropertyPalette;
class QLabel;
class QMenu;
class QPushButton;
class SuperListBox;

class ColorPropertyWindow : public QDialog {
  Q_OBJECT
 public:
  // Placed just below the anchor. colours is the button's list, edited in place; a state named
  // "Off" never gets a flash pattern.
  ColorPropertyWindow(QWidget* anchor, const QStringList& names, std::shared_ptr<QList<quint32>> colours,
                      const QList<qint64>& indices, bool allowsDefault, bool disableFlash);

  // What a swatch shows in a dark step; set by the button before showing.
  QColor offColor = QColor(0, 0, 0);

  // Selects a row (display order), which shows that state.
  void SelectProperty(int row);
  // The button's flash step turned the colour at the position dark (true) or lit.
  void IndicatorUpdate(int position, bool dark);

  SuperListBox* Source() const { return mSource; }
  ColorPropertyPalette* Palette() const { return mPalette; }
  QPushButton* FlashButton() const { return mFlashButton; }
  QPushButton* DoneButton() const { return mDoneButton; }
  int selectedIndex() const { return mSelectedIndex; }

  // The flash-pattern menu for the selected state: the sixteen patterns in code order, the
  // current one checked; each item's data is its code.
  std::unique_ptr<QMenu> FlashPatternMenu() const;
  // Gives the selected state the pattern, keeping its colour, as choosing it from the menu does.
  void ChooseFlashPattern(int code);

 signals:
  void ChangeColors(std::shared_ptr<QList<quint32>> colours);
  void WillBeClosing();

 public slots:
  void done(int result) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The popovers' frame, so that it stands out from the window below.
  void paintEvent(QPaintEvent* event) override;

 private:
  void SourceSelectionChanged();
  void PaletteChangeColor(quint32 word);
  void DisplayColor(quint32 word);
  void RedrawRowOf(int position);
  void StoreSelected(quint32 word);
  void HandleKeyDown(int code, const QString& text, bool shift);
  bool PaintRowText(QPainter& g, qint64 row, qint64 x, qint64 y);

  QStringList mNames;
  std::shared_ptr<QList<quint32>> mColors;
  QList<qint64> mIndices;
  QList<bool> mBlink;
  int mSelectedIndex = 0;
  bool mDisableFlash = false;
  bool mClosing = false;
  bool mWasActive = false;
  bool mChoosingPattern = false;
  bool mChoosingColor = false;
  SuperListBox* mSource = nullptr;
  ColorPropertyPalette* mPalette = nullptr;
  QLabel* mFlashLabel = nullptr;
  QPushButton* mDoneButton = nullptr;
  QPushButton* mFlashButton = nullptr;
};
