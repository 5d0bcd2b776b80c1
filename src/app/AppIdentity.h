#pragma once
// What the application is: its names, version and build date, fixed when it is built.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace AppIdentity {
// The name in the version data and in window titles.
inline constexpr const char* kApplicationName = "Vestro Studio";
// Folder and file name of the preferences.
inline constexpr const char* kPreferencesName = "Vestro Studio 2";
// Prefix of the two document types' identifiers and the name of the desktop entry.
inline constexpr const char* kBundleIdentifier = "com.korvel.VestroStudio";
// Version 5.2.4, non-release version 0.
inline constexpr int kMajor = 5;
inline constexpr int kMinor = 2;
inline constexpr int kPatch = 4;
inline constexpr int kNonReleaseVersion = 0;
// 3 a final release; 0 development, 1 alpha and 2 beta are pre-release stages.
inline constexpr int kStageCode = 3;
// The copyright notice of the About window; "[year]" stands for the current year.
inline constexpr const char* kCopyrightTemplate = "Copyright © [year] Korvel Lighting Ltd. All rights reserved.";

// "5.2.4".
QString Version();
// The moment the program was built, in the local time zone.
QDateTime BuildDateTime();
}  // namespace AppIdentity
