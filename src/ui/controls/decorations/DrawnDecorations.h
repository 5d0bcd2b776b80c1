#pragma once
// Small drawn canvases that decorate panels and windows: frames, a picture with a dark version,
// a dark placard the owner draws on, a focus ring and column headings. They take no input and
// keep no state beyond their properties; the appearance is read at each paint.
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

// A thin frame around a group of fields.
class BorderBox : public QWidget {
  Q_OBJECT
 public:
  explicit BorderBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A picture stretched over the canvas, with a second version for the dark appearance.
class DarkModeCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit DarkModeCanvas(QWidget* parent = nullptr);

  // The picture for the light appearance, and for the dark one while no dark version is set.
  QPixmap backdrop;
  // Drawn instead of the backdrop in the dark appearance (the name is spelled so).
  QPixmap darkModeBackgrop;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A placard that is dark in both appearances; the owner draws titles and icons on it.
class DarkPlacard : public QWidget {
  Q_OBJECT
 public:
  explicit DarkPlacard(QWidget* parent = nullptr);

 signals:
  // At every paint, after the background; connect directly, g is valid only during the call.
  void DrawDecorations(QPainter& g);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A 3-pixel focus frame drawn inside the canvas's edges.
class FocusRing : public QWidget {
  Q_OBJECT
 public:
  explicit FocusRing(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A column heading of one or more lines whose bottom line is underlined. The two characters
// backslash and "n" in the label separate its lines.
class HeadingLabel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString label READ label)
  Q_PROPERTY(int linesWidth READ LinesWidth)
 public:
  explicit HeadingLabel(QWidget* parent = nullptr);

  // 0: lines centred on the middle; 1: lines start at x = 0; any other value draws no text.
  int alignment = 0;

  QString label() const { return mLabel; }
  void setLabel(const QString& text);
  // The width its widest line takes in the font it is drawn in: less room cuts it.
  int LinesWidth() const;
  // Its lines whole: a layout gives it at least that much room.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString mLabel;
};
