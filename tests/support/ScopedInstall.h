#pragma once
// Installs an object as the current one of its interface (see Installable) for the life of one
// scope, then puts back the one it found; nullptr installs none for that long.
template <typename Interface>
class ScopedInstall {
 public:
  explicit ScopedInstall(Interface* object) : mPrevious(Interface::Install(object)) {}
  ~ScopedInstall() { Interface::Install(mPrevious); }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  Interface* mPrevious;
};
