#pragma once
// Makes a locale the user's locale for the life of one scope, then puts the previous one back,
// so a test that changes it leaves the next test the locale it found.
#include <QLocale>

struct ScopedLocale {
  explicit ScopedLocale(const QLocale& locale) : previous(QLocale()) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(previous); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  const QLocale previous;
};
