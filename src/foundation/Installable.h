#pragma once
// The one object of an interface that a higher layer installs at start-up and tests replace, so
// that lower layers can reach windows and dialogs without linking the layers that build them.
// An interface derives from Installable<itself> to gain Current() and Install().
#include <utility>

template <typename Interface>
class Installable {
 public:
  // The object in use, or nullptr when none is installed.
  static Interface* Current() { return sCurrent; }
  // Installs an object (nullptr removes it) and returns the previous one.
  static Interface* Install(Interface* object) { return std::exchange(sCurrent, object); }

 protected:
  Installable() = default;
  ~Installable() = default;

 private:
  static inline Interface* sCurrent = nullptr;
};
