#pragma once
// The outside web services the application talks to, one base address each. The defaults are the
// maker's; VESTRO_SERVICE_ROOT (read once, when the addresses are first asked for) points every
// service at one server instead, as the tests do with a local one.
#include <QString>
#include <QUrl>

struct ServiceAddresses {
  QUrl update;             // "/_update/vss2.version"
  QUrl fixtureLibrary;     // "/utils/gdtf/download-fixture"
  QUrl crashReport;        // "/submit-form/crash_report"
  QUrl website;            // "/robots.txt", the connectivity probe before a crash report
  QUrl documentation;      // the manual, support and release-notes pages
  QUrl addressEcho[3];     // services that answer with the caller's public address
  QString supportEmail;

  // The addresses in use; tests may change them.
  static ServiceAddresses& Current();
  // The maker's addresses, or all under `root` when it is not empty.
  static ServiceAddresses Defaults(const QString& root);

  // base + path, the path appended to the base's own path.
  static QUrl Join(const QUrl& base, const QString& path);
};
