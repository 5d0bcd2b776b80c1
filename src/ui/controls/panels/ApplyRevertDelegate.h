#pragma once
// Implemented by a panel that keeps state of its own beside its fields and its tree, which has
// to follow an apply or a revert.
class ApplyRevertDelegate {
 public:
  virtual ~ApplyRevertDelegate() = default;
  virtual void DoApply() = 0;
  virtual void DoRevert() = 0;
};
