#include "popovers/VSIconLibrary.h"

#include <QFile>
#include <array>

namespace {
constexpr std::array<const char*, VSIconLibrary::kCount> kNames = {
    "Home", "Settings", "Question", "Lock", "Unlock", "Power", "Arrow Right", "Arrow Up", "Arrow Left", "Arrow Down",
    "Login", "Logout", "User", "Group", "Forward", "Back", "Double Forward", "Double Back", "Bullet", "Bullet Right",
    "Bullet Up", "Bullet Left", "Bullet Down", "Bullet Chevron Right", "Bullet Chevron Up", "Bullet Chevron Left",
    "Bullet Chevron Down", "Bullet Plus", "Bullet Minus", "Bullet Info", "Bullet Question", "Bullet Exclamation",
    "Bullet Close", "Bullet Play", "Refresh", "Undo", "Sync", "Swap", "Rewind", "Reverse", "Step Backwards", "Stop",
    "Pause", "Play", "Record", "Step Forward", "Forward", "Fast Forward", "Hexagon", "Stop Sign", "Warning", "Pencil",
    "Trash", "Search", "Key", "Link", "Eye", "Marker", "Push Pin", "Tag", "Heart", "Paper Clip", "Sun", "Moon",
    "Cloud", "Lightning Bolt", "Umbrella", "Drop", "Star", "Earth", "Site Map", "Camera", "Picture", "Music Note",
    "Film", "Ticket", "Microphone", "Trophy", "Plane", "Rocket", "X", "Move", "Hand", "Comment", "Face Smile",
    "Face Neutral", "Face Frown", "Circle", "Circle Right", "Circle Up", "Circle Left", "Circle Down", "Circle Close",
    "Circle Play", "Circle Dot", "Circle Slash", "Circle Clock", "Caret Right", "Caret Up", "Caret Left",
    "Caret Down", "Caret Horizontal", "Caret Vertical", "Chevron Right", "Chevron Up", "Chevron Left",
    "Chevron Down"};

bool Known(qint64 number) { return number >= 1 && number <= VSIconLibrary::kCount; }

// The documents, read once from the program's own compiled-in resources.
const std::array<QString, VSIconLibrary::kCount>& Documents() {
  static const std::array<QString, VSIconLibrary::kCount> documents = [] {
    std::array<QString, VSIconLibrary::kCount> texts;
    for (qint64 number = 1; number <= VSIconLibrary::kCount; ++number) {
      QFile file(QStringLiteral(":/keycaps/%1.svg").arg(number, 3, 10, QLatin1Char('0')));
      if (file.open(QIODevice::ReadOnly)) texts[number - 1] = QString::fromUtf8(file.readAll());
    }
    return texts;
  }();
  return documents;
}
}  // namespace

QString VSIconLibrary::SVG(qint64 number) { return Known(number) ? Documents()[number - 1] : QString(); }

QString VSIconLibrary::Name(qint64 number) { return Known(number) ? QString::fromLatin1(kNames[number - 1]) : QString(); }
