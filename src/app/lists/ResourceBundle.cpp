#include "lists/ResourceBundle.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <functional>
#include <typeinfo>

#include "CueResource.h"
#include "DebugExtensions.h"
#include "InputTriggerResources.h"
#include "PageResource.h"
#include "Resource.h"
#include "RuntimeException.h"
#include "ShowValueNotations.h"
#include "StationResource.h"
#include "TextResources.h"
#include "TimerResource.h"
#include "TriggerResource.h"
#include "ZoneResource.h"

namespace {
struct BundleClass {
  const char* name;
  const std::type_info& type;
  std::function<std::shared_ptr<Resource>()> make;
};

// Every class the bundle carries, in the reader's order; those Resource::FromClassName knows are
// made there, the two input triggers it leaves out here.
const QList<BundleClass>& Classes() {
  const auto byName = [](const char* name) { return [name] { return Resource::FromClassName(QLatin1String(name)); }; };
  static const QList<BundleClass> classes = {
      {"CueResource", typeid(CueResource), byName("CueResource")},
      {"DMXTrigResource", typeid(DMXTrigResource), byName("DMXTrigResource")},
      {"GroupResource", typeid(GroupResource), byName("GroupResource")},
      {"MacroResource", typeid(MacroResource), byName("MacroResource")},
      {"OutputResource", typeid(OutputResource), byName("OutputResource")},
      {"PageResource", typeid(PageResource), byName("PageResource")},
      {"PortResource", typeid(PortResource), byName("PortResource")},
      {"RuleResource", typeid(RuleResource), byName("RuleResource")},
      {"StationResource", typeid(StationResource), byName("StationResource")},
      {"TimecodeResource", typeid(TimecodeResource), byName("TimecodeResource")},
      {"TimerResource", typeid(TimerResource), byName("TimerResource")},
      {"TriggerResource", typeid(TriggerResource), byName("TriggerResource")},
      {"ZoneResource", typeid(ZoneResource), byName("ZoneResource")},
      {"ScriptResource", typeid(ScriptResource), byName("ScriptResource")},
      {"MIDIResource", typeid(MIDIResource), [] { return std::static_pointer_cast<Resource>(std::make_shared<MIDIResource>()); }},
      {"SerialResource", typeid(SerialResource),
       [] { return std::static_pointer_cast<Resource>(std::make_shared<SerialResource>(qint64(-1))); }},
  };
  return classes;
}

// The leading decimal number of a field, fraction dropped; 0 without one.
qint64 FieldNumber(const QByteArray& field) { return StringConversions::LeadingInteger(QString::fromLatin1(field)); }

// One entry's fields from `at`: the four texts and the payload; none when the text does not
// hold a whole, well-formed entry there.
struct Entry {
  QByteArray className, number, type;
  QByteArray payload;
  qsizetype next = 0;
};
std::optional<Entry> ReadEntry(const QByteArray& text, qsizetype at) {
  Entry entry;
  QByteArray* fields[] = {&entry.className, &entry.number, &entry.type, nullptr};
  QByteArray count;
  qsizetype position = at;
  for (int i = 0; i < 4; ++i) {
    const qsizetype comma = text.indexOf(',', position);
    if (comma < 0) return std::nullopt;
    (fields[i] ? *fields[i] : count) = text.mid(position, comma - position);
    position = comma + 1;
  }
  const qint64 length = FieldNumber(count);
  if (length < 0 || length > text.size() - position) {
    DebugExtensions::Log(QStringLiteral("ResourceBundle entry with byte count ") + QString::fromLatin1(count));
    return std::nullopt;
  }
  entry.payload = text.mid(position, length);
  entry.next = position + length;
  return entry;
}
}  // namespace

QString ResourceBundle::ClassNameOf(const Resource& record) {
  for (const BundleClass& kind : Classes()) {
    if (typeid(record) == kind.type) return QLatin1String(kind.name);
  }
  return QString();
}

std::shared_ptr<Resource> ResourceBundle::RecordOfClass(const QString& className) {
  for (const BundleClass& kind : Classes()) {
    if (className.compare(QLatin1String(kind.name), Qt::CaseInsensitive) == 0) return kind.make();
  }
  return nullptr;
}

void ResourceBundle::AddResource(const std::shared_ptr<Resource>& resource, qint64 number, qint64 type) {
  res.append(resource);
  resID.append(number);
  resType.append(type);
}

QByteArray ResourceBundle::StringValue() const {
  QByteArray text;
  for (qsizetype i = 0; i < res.size(); ++i) {
    const QString className = res.at(i) ? ClassNameOf(*res.at(i)) : QString();
    if (className.isEmpty()) {
      DebugExtensions::Log(QStringLiteral("ResourceBundle cannot carry entry %1").arg(i));
      continue;
    }
    const QByteArray payload = res.at(i)->StringValue();
    text += className.toLatin1() + ',' + QByteArray::number(resID.at(i)) + ',' + QByteArray::number(resType.at(i)) +
            ',' + QByteArray::number(payload.size()) + ',' + payload;
  }
  return text;
}

bool ResourceBundle::SetStringValue(const QByteArray& text) {
  res.clear();
  resID.clear();
  resType.clear();
  qsizetype at = 0;
  while (at < text.size()) {
    const std::optional<Entry> entry = ReadEntry(text, at);
    if (!entry) return false;
    const QString className = QString::fromLatin1(entry->className);
    std::shared_ptr<Resource> record = RecordOfClass(className);
    if (!record) {
      DebugExtensions::Log(QStringLiteral("Unknown ResourceBundle Class ") + className);
      return false;
    }
    record->resID = FieldNumber(entry->number);
    record->resType = FieldNumber(entry->type);
    record->SetStringValue(entry->payload);
    AddResource(record, record->resID, record->resType);
    at = entry->next;
  }
  return true;
}

bool ResourceBundle::HasClass(const QByteArray& text, const QString& className) {
  if (className.isEmpty()) return false;
  qsizetype at = 0;
  while (at < text.size()) {
    const std::optional<Entry> entry = ReadEntry(text, at);
    if (!entry) return false;
    if (QString::fromLatin1(entry->className).compare(className, Qt::CaseInsensitive) == 0) return true;
    at = entry->next;
  }
  return false;
}

void ResourceBundle::CopyToClipboard() const {
  if (res.isEmpty()) return;
  auto* data = new QMimeData;
  data->setData(QLatin1String(kClipboardType), StringValue());
  QApplication::clipboard()->setMimeData(data);
}

std::optional<ResourceBundle> ResourceBundle::GetFromClipboard() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(QLatin1String(kClipboardType))) return std::nullopt;
  ResourceBundle bundle;
  bundle.SetStringValue(data->data(QLatin1String(kClipboardType)));
  return bundle;
}

bool ResourceBundle::IsBundleAvailable() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasFormat(QLatin1String(kClipboardType));
}

bool ResourceBundle::IsClassAvailable(const QString& className) {
  if (className.isEmpty() || !IsBundleAvailable()) return false;
  return HasClass(QApplication::clipboard()->mimeData()->data(QLatin1String(kClipboardType)), className);
}

bool ResourceBundle::HoldsRecord(const Resource* record) {
  if (!record) return false;
  try {
    const std::optional<ResourceBundle> bundle = GetFromClipboard();
    if (!bundle) return false;
    const QByteArray image = record->StringValue();
    const QString kind = ClassNameOf(*record);
    return std::any_of(bundle->res.cbegin(), bundle->res.cend(), [&](const std::shared_ptr<Resource>& held) {
      return held && ClassNameOf(*held) == kind && held->StringValue() == image;
    });
  } catch (const RuntimeException& error) {
    // A clipboard or a record that cannot be read whole holds no record as it is.
    DebugExtensions::Log(QStringLiteral("Clipboard bundle not compared: ") + error.Message());
    return false;
  }
}
