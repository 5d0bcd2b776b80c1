// The fixture profile ("profile.cfg"): one configuration group per DMX slot of a fixture
// description, with attribute type, flags, priority, default and highlight.
#include <cmath>

#include "DebugExtensions.h"
#include "GDTFHelpers.h"
#include "RuntimeException.h"

namespace GDTFHelpers {

namespace {
constexpr quint8 kFlagCoarse = 2;
constexpr quint8 kFlagFine = 4;
constexpr quint8 kFlagSnap = 16;
constexpr quint8 kPriorityNoMaster = 64 + 128;
// Far above any real mode (a DMX universe has 512 slots); keeps a damaged description from
// asking for an enormous table.
constexpr qint64 kMaxChannelCount = 65536;

[[noreturn]] void Fail(const QString& why) { throw RuntimeException(QStringLiteral("Fixture profile: ") + why); }

qint64 IntegerOf(const json& value, const char* what) {
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_number_float()) {
    const double d = std::trunc(value.get<double>());
    if (std::fabs(d) < 9.2e18) return qint64(d);
  }
  Fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(what)));
}

qint64 IntegerMember(const json& object, const char* key, qint64 absent) {
  auto it = object.find(key);
  return it == object.end() ? absent : IntegerOf(*it, key);
}

QString TextOf(const json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return QString();
  return QString::fromStdString(value.dump());
}

QString TextMember(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? QString() : TextOf(*it);
}

// The value of one slot: as is for an 8-bit channel, else its second byte from the top.
qint64 SlotValue(qint64 value, qint64 size) { return value == -1 || size == 1 ? value : (value >> 8) & 255; }
qint64 FineValue(qint64 value) { return value == -1 ? -1 : value & 255; }

struct Slot {
  ChannelInfo info;
  bool filled = false;
};

void Place(std::vector<Slot>& table, qint64 offset, const ChannelInfo& info, QStringList* warnings) {
  if (offset < 1 || offset > qint64(table.size()))
    Fail(QStringLiteral("channel offset %1 lies outside 1 to %2").arg(offset).arg(table.size()));
  Slot& slot = table[size_t(offset - 1)];
  if (slot.filled) {
    const QString line = QStringLiteral("DMX channel %1 is used by more than one channel").arg(offset);
    DebugExtensions::Log(line);
    if (warnings) *warnings << line;
  }
  slot = {info, true};
}
}  // namespace

LibConfig::ConfigRef MakeCFGFromJSON(const json& description, QStringList* warnings) {
  if (!description.is_object() || !description.contains("channels")) Fail(QStringLiteral("no channels"));
  const qint64 count = IntegerMember(description, "channelCount", 0);
  if (count < 0 || count > kMaxChannelCount) Fail(QStringLiteral("channel count %1 is out of range").arg(count));
  const json& channels = description["channels"];
  if (!channels.is_array() && !channels.is_object()) Fail(QStringLiteral("channels is not a list"));

  std::vector<Slot> table(static_cast<size_t>(count));
  for (const json& entry : channels) {
    if (!entry.is_array() || entry.empty() || !entry[0].is_object())
      Fail(QStringLiteral("a channel entry holds no channel"));
    const json& object = entry[0];
    if (!object.contains("channel") || !object.contains("attribute") || !object.contains("functions"))
      Fail(QStringLiteral("a channel lacks \"channel\", \"attribute\" or \"functions\""));
    const json& functions = object["functions"];
    if (!functions.is_array() || functions.empty() || !functions[0].is_object())
      Fail(QStringLiteral("a channel has no channel function"));
    const qint64 size = IntegerMember(object, "size", 0);
    const qint64 defaultValue = IntegerMember(object, "default", -1);
    const qint64 highlight = IntegerMember(object, "highlight", -1);
    const json& channel = object["channel"];

    qint64 first = 0;
    qint64 second = 0;
    bool pair = false;
    if (channel.is_array()) {
      if (channel.empty() || (size >= 2 && channel.size() < 2))
        Fail(QStringLiteral("too few offsets for the channel size"));
      first = IntegerOf(channel[0], "channel");
      if (channel.size() >= 2) second = IntegerOf(channel[1], "channel");
      pair = size >= 2 && second == first + 1;
    } else {
      if (size == 2) Fail(QStringLiteral("a two-byte channel has one offset"));
      first = IntegerOf(channel, "channel");
    }

    ChannelInfo coarse;
    coarse.attributeName = TextMember(functions[0], "name");
    coarse.attributeType = LookupAttributeType(TextMember(object, "attribute"));
    if (TextMember(object, "snap").compare(u"true", Qt::CaseInsensitive) == 0) coarse.flags += kFlagSnap;
    if (pair) coarse.flags += kFlagCoarse;
    if (TextMember(object, "master").isEmpty()) coarse.priority = kPriorityNoMaster;
    coarse.defaultValue = SlotValue(defaultValue, size);
    coarse.highlightValue = SlotValue(highlight, size);
    Place(table, first, coarse, warnings);

    if (size == 2) {
      ChannelInfo fine;
      if (pair) fine.flags = quint8(coarse.flags - kFlagCoarse + kFlagFine);
      fine.priority = coarse.priority;
      fine.defaultValue = FineValue(defaultValue);
      fine.highlightValue = FineValue(highlight);
      Place(table, second, fine, warnings);
    }
  }

  auto profile = std::make_shared<LibConfig::Config>();
  for (size_t k = 0; k < table.size(); ++k) {
    const ChannelInfo& info = table[k].info;
    auto group = std::make_shared<LibConfig::Config>();
    if (!info.attributeName.isEmpty())
      group->SetStringValue(QStringLiteral("attributeName"), info.attributeName, false);
    if (info.attributeType != 0) group->SetIntValue(QStringLiteral("attributeType"), info.attributeType);
    if (info.flags != 0) group->SetIntValue(QStringLiteral("flags"), info.flags);
    if (info.priority != 0) group->SetIntValue(QStringLiteral("priority"), info.priority);
    if (info.defaultValue != -1) group->SetIntValue(QStringLiteral("default"), info.defaultValue);
    if (info.highlightValue != -1) group->SetIntValue(QStringLiteral("highlight"), info.highlightValue);
    profile->SetValue(QStringLiteral("channels,%1").arg(k), LibConfig::Value(group));
  }
  return profile;
}

quint8 LookupAttributeType(const QString& attributeName) {
  struct Code {
    quint8 code;
    const char16_t* names[3];
  };
  static const Code kCodes[] = {
      {1, {u"Dimmer"}},
      {2, {u"Pan"}},
      {3, {u"Tilt"}},
      {10, {u"ColorAdd_R", u"ColorRGB_Red", u"ColorSub_C"}},
      {11, {u"ColorAdd_G", u"ColorRGB_Green", u"ColorSub_M"}},
      {12, {u"ColorAdd_B", u"ColorRGB_Blue", u"ColorSub_Y"}},
      {13, {u"ColorAdd_C", u"ColorRGB_Cyan", u"ColorSub_R"}},
      {14, {u"ColorAdd_M", u"ColorRGB_Magenta", u"ColorSub_G"}},
      {15, {u"ColorAdd_Y", u"ColorRGB_Yellow", u"ColorSub_B"}},
      {16, {u"ColorAdd_RY"}},
      {17, {u"ColorAdd_GY"}},
      {18, {u"ColorAdd_GC"}},
      {19, {u"ColorAdd_BC"}},
      {20, {u"ColorAdd_BM"}},
      {21, {u"ColorAdd_RM"}},
      {22, {u"ColorAdd_W"}},
      {23, {u"ColorAdd_WW"}},
      {24, {u"ColorAdd_CW"}},
      {25, {u"ColorAdd_UV"}},
      {26, {u"HSB_Hue"}},
      {27, {u"HSB_Saturation"}},
      {28, {u"HSB_Brightness"}},
      {29, {u"HSB_Quality"}},
      {30, {u"CIE_X"}},
      {31, {u"CIE_Y"}},
      {32, {u"CIE_Brightness"}},
  };
  if (attributeName.isEmpty()) return 0;
  for (const Code& entry : kCodes)
    for (const char16_t* name : entry.names)
      if (name && attributeName.compare(QStringView(name), Qt::CaseInsensitive) == 0) return entry.code;
  return 0;
}

}  // namespace GDTFHelpers
