#pragma once
// Imitation of the controller's two-line, 40-character LCD with its backlight. Hosts set either
// the whole text (characters 1-40 the first line, 41-80 the second) or the four corner fields,
// from which the two lines are rebuilt: left fields flush left, right fields flush right, the
// right field winning when both do not fit.
#include <QColor>
#include <QString>
#include <QWidget>

class LCDView : public QWidget {
  Q_OBJECT
 public:
  explicit LCDView(QWidget* parent = nullptr);

  // Colour of the fully lit backlight; black stands for user-interface colour 2.
  QColor backlightColor = QColor(242, 250, 255);
  // Character scale: 2 and 3 draw 10x16 and 15x24 cells, anything else 5x8 cells; the gap
  // between characters is `size` pixels, between the lines twice that. (The widget's QSize stays
  // reachable as QWidget::size().)
  qint64 size = 1;

  // 0 (unlit grey) to 255 (the backlight colour); stored unchecked.
  qint64 backlight() const { return mBacklight; }
  void setBacklight(qint64 level);
  QString text() const { return mText; }
  // The whole display text, stored unchanged; empties the corner fields.
  void setText(const QString& text);
  QString textTL() const { return mTextTL; }
  QString textTR() const { return mTextTR; }
  QString textBL() const { return mTextBL; }
  QString textBR() const { return mTextBR; }
  void setTextTL(const QString& text);
  void setTextTR(const QString& text);
  void setTextBL(const QString& text);
  void setTextBR(const QString& text);
  // The text as two 40-character lines built from the corner fields.
  void RebuildTextFromFields();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void SetField(QString& field, const QString& text);

  qint64 mBacklight = 255;
  QString mText, mTextTL, mTextTR, mTextBL, mTextBR;
};
