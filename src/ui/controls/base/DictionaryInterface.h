#pragma once
// A control that carries a dictionary supplied by its owner: the owner attaches data to the control
// (the definition of an edited setting, say) and reads it back in the control's events. The
// control keeps the reference only; it never reads or writes the entries.
#include <QVariantMap>
#include <memory>

class DictionaryInterface {
 public:
  virtual ~DictionaryInterface() = default;
  virtual std::shared_ptr<QVariantMap> dictionary() const = 0;
  virtual void setDictionary(std::shared_ptr<QVariantMap> dictionary) = 0;
};
