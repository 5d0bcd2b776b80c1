#include "UIValue.h"

namespace {

bool IsNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
      return true;
    default:
      return false;
  }
}

bool IsWhole(const QVariant& value) {
  return value.typeId() != QMetaType::Float && value.typeId() != QMetaType::Double;
}

bool SameValue(const QVariant& a, const QVariant& b) {
  if (IsNumber(a) && IsNumber(b)) {
    // Whole numbers compare exactly; a double cannot hold every 64-bit value.
    if (IsWhole(a) && IsWhole(b)) {
      const bool aUnsigned = a.typeId() == QMetaType::ULongLong || a.typeId() == QMetaType::ULong;
      const bool bUnsigned = b.typeId() == QMetaType::ULongLong || b.typeId() == QMetaType::ULong;
      if (aUnsigned || bUnsigned) {
        if (!aUnsigned && a.toLongLong() < 0) return false;
        if (!bUnsigned && b.toLongLong() < 0) return false;
        return a.toULongLong() == b.toULongLong();
      }
      return a.toLongLong() == b.toLongLong();
    }
    return a.toDouble() == b.toDouble();
  }
  if (IsNumber(a) || IsNumber(b)) return false;
  if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) return a.toString() == b.toString();
  return a == b;
}

}  // namespace

QVariant UIValue::ActiveValue() const { return liveValue.isValid() ? liveValue : originalValue; }

bool UIValue::SyncButtonVisible() const {
  return liveValue.isValid() && !userOveridden && !SameValue(liveValue, originalValue);
}

void UIValue::ClearAllUserOverriddes(UIValueOwner& owner) {
  // A member the owner never initialised has no override to clear.
  for (std::unique_ptr<UIValue>* member : owner.mUIValues)
    if (*member) (*member)->userOveridden = false;
}

void UIValue::InitializeAllUIValueProperties(UIValueOwner& owner) {
  for (std::unique_ptr<UIValue>* member : owner.mUIValues) *member = std::make_unique<UIValue>();
}
