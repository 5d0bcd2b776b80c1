#pragma once
// The push button of all panels and dialogs (Apply, Revert, OK, Cancel...). It tells its owner when
// it opens (first shown) and carries a dictionary for the owner; presses arrive through QPushButton's
// own clicked signal.
#include <QPushButton>
#include <QVariantMap>
#include <memory>

class SuperPushButton : public QPushButton {
  Q_OBJECT
 public:
  explicit SuperPushButton(QWidget* parent = nullptr);
  explicit SuperPushButton(const QString& text, QWidget* parent = nullptr);

  std::shared_ptr<QVariantMap> dictionary() const { return mDictionary; }
  void setDictionary(std::shared_ptr<QVariantMap> dictionary) { mDictionary = std::move(dictionary); }

 signals:
  // The button is shown for the first time.
  void Opening();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::shared_ptr<QVariantMap> mDictionary;
  bool mOpened = false;
};
