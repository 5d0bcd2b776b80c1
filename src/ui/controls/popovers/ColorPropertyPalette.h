#pragma once
// The drawn palette of the indicator colour popover: 96 colours in 8 rows of 12 columns and,
// under them, "Default" (no colour) and "Other…" (the colour chooser). It holds one indicator
// colour word (IndicatorColorWord): a cell picked keeps the value's flash code, Default stores
// exactly the no-colour word. Every change the user makes is reported through ChangeColor.
#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class ColorPropertyPalette : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kColumns = 12;
  static constexpr int kRows = 8;
  enum Selection { Cell = 0, DefaultButton = 1, OtherButton = 2 };

  explicit ColorPropertyPalette(QWidget* parent = nullptr);

  // The table colour (top byte 0) of a cell.
  static quint32 TableColor(int column, int row);

  // Writing classifies the word (a table colour selects its cell, a top byte of 255 Default,
  // anything else the custom "Other…" colour) and raises nothing.
  quint32 value() const { return mValue; }
  void setValue(quint32 word);
  // Whether Default may be chosen with the mouse or the keyboard.
  bool allowsDefault = false;

  int selX() const { return mSelX; }
  int selY() const { return mSelY; }
  int selZ() const { return mSelZ; }
  bool customColor() const { return mCustomColor; }

  // Classifies the word as a write of value does, and reports a change of selection or value.
  void SelectCellByColor(quint32 word);
  // One keyboard step: the arrows move within the grid (wrapping), up from Default selects the
  // white cell above it, Delete and Backspace select Default when it is allowed.
  void MoveSelection(int keyCode);

  // The colour chooser: given the colour to start from, answers the chosen colour or none when
  // the user cancelled. Unset, the platform's colour dialog asks "Choose a Color".
  std::function<std::optional<QColor>(const QColor& start)> ChooseColor;

 signals:
  void ChangeColor(quint32 value);
  void ShowingColorPicker(bool showing);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int Pitch() const { return width() / kColumns; }
  void Classify(quint32 word);
  void SelectCell(double x, double y);
  void RestoreSaved();
  // The flash code a newly picked colour keeps.
  quint8 CodeToKeep() const;
  quint32 CellValue(int column, int row) const;
  void OpenColorChooser();

  quint32 mValue = 0;
  bool mCustomColor = false;
  int mSelX = -1;
  int mSelY = -1;
  int mSelZ = Cell;
  int mPrevX = 0;
  int mPrevY = 0;
  int mPrevZ = Cell;
  // A press is being followed by drags and its release.
  bool mTracking = false;
};
