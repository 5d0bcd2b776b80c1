#pragma once
// The caption strip beside a list's add and remove buttons: a caption on the left (an entry count
// or a hint) and an optional second caption on the right, in small grey text.
#include <QString>
#include <QWidget>

class ListControlFillerBar : public QWidget {
  Q_OBJECT
 public:
  explicit ListControlFillerBar(QWidget* parent = nullptr);

  QString Text() const { return mText; }
  void SetText(const QString& text);
  QString altText() const { return mAltText; }
  void setAltText(const QString& text);
  // The captions as the bar shows them at its present width: whole, or ending in "…".
  QString ShownText() const;
  QString ShownAltText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString mText;
  QString mAltText;
};
