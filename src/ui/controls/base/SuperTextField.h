#pragma once
// The program's single-line text field: numeric input filters with optional limits, text changes
// by the program that raise no events (mText), an uncommitted entry that stays on screen in red
// until the owner accepts it or the field loses the focus, a key filter for IPv4 address fields
// and an optional select-all on the first click.
#include <QLineEdit>
#include <QVariantMap>
#include <memory>
#include <optional>
#include "base/DictionaryInterface.h"

class SuperTextField : public QLineEdit, public DictionaryInterface {
  Q_OBJECT
 public:
  explicit SuperTextField(QWidget* parent = nullptr);

  bool allowDecimals = false;
  bool allowHexadecimal = false;
  bool allowNegatives = false;
  bool allowNumbersOnly = false;
  bool pinDuringEntry = false;
  // Limits apply when either is set; a field that sets only a minimum has no maximum, and one
  // that sets only a maximum has no minimum.
  qint64 pinMax = 0;
  qint64 pinMin = 0;
  bool selectAllOnFocus = false;

  QString mText() const { return text(); }
  void setMText(const QString& value);
  qint64 numericValue() const;
  void setNumericValue(qint64 value);
  QString uncommittedText() const { return mUncommittedText; }
  void setUncommittedText(const QString& value);
  bool hasUncommittedText() const { return mHasUncommittedText; }

  // Red, as readable on the field's background: the colour of an entry the owner has not accepted.
  static QColor UncommittedColour(const QColor& background);

  virtual void ClearUncommittedText();
  virtual bool ShouldCommitText(const QString& value);
  virtual void SetTextWithUncommittedOverride(const QString& value);
  virtual void StoreTextChanges();
  // True when the key is to be swallowed (with a beep).
  virtual bool CheckKey_IPv4(const QString& key);

  std::shared_ptr<QVariantMap> dictionary() const override { return mDictionary; }
  void setDictionary(std::shared_ptr<QVariantMap> dictionary) override { mDictionary = std::move(dictionary); }

 signals:
  void TextChanged();
  void SelectionChanged();
  void FocusLost();

 protected:
  // A colour, or none for the appearance's own text colour.
  void SetTextColour(const std::optional<QColor>& colour);
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void OnTextChanged();
  void OnSelectionChanged();
  // Brings back the last accepted text (or the pin that replaced it) with its selection.
  void Reject();
  qint64 SelectionStart() const;
  qint64 SelectionLength() const;
  // Whether pinMin, pinMax bound the value and where.
  bool LimitBelow(qint64 value) const;
  bool LimitAbove(qint64 value) const;
  qint64 ReadNumber(const QString& text) const;
  QString WriteNumber(qint64 value) const;

  std::shared_ptr<QVariantMap> mDictionary;
  qint64 mDisableSelChange = 0;
  qint64 mDisableTextChange = 0;
  bool mHandleMouseDown = false;
  bool mHasUncommittedText = false;
  QString mLastCommittedText;
  QString mLastGoodText;
  qint64 mLastSelLength = 0;
  qint64 mLastSelStart = 0;
  qint64 mSelLength = 0;
  qint64 mSelStart = 0;
  QString mUncommittedText;
  bool mOpened = false;
};
