#pragma once
// A one-line label whose text ends in "…" when its width cannot hold it all; the whole text is
// its tooltip then.
#include <QLabel>

class ElidingLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ElidingLabel(const QString& text = QString(), QWidget* parent = nullptr);

  void setFullText(const QString& text);
  const QString& fullText() const { return mFullText; }

  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Elide();
  QString mFullText;
};
