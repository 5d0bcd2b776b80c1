// The JSON fixture description of one DMX mode of a GDTF fixture type.
#include <cmath>
#include <set>

#include "DebugExtensions.h"
#include "GDTFHelpers.h"
#include "JsonReading.h"
#include "RuntimeException.h"

namespace GDTFHelpers {

QStringList gGDTFMediaList;

namespace {
std::string Std(const QString& text) { return text.toStdString(); }

// Lists start as an empty object, so a list without entries is written "{}".
void Append(json& list, json value) {
  if (!list.is_array()) list = json::array();
  list.push_back(std::move(value));
}

bool HasEntries(const json& list) { return list.is_array() && !list.empty(); }

bool IsNone(const QString& text) { return text.compare(u"None", Qt::CaseInsensitive) == 0; }

void Report(QStringList* errors, const QString& line) {
  DebugExtensions::Log(line);
  if (errors) *errors << line;
}

// A real with one to fifteen decimals: the shortest text that reads back as the value (so 21.26
// stays 21.26), rounded to fifteen decimals when it needs more.
std::string RealText(double value) {
  QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
  const qsizetype point = text.indexOf(u'.');
  if (point < 0) {
    text += QStringLiteral(".0");
  } else if (text.size() - point - 1 > 15) {
    text = QString::number(value, 'f', 15);
    while (text.endsWith(u'0') && !text.endsWith(u".0")) text.chop(1);
  }
  return text.toStdString();
}

void WriteText(std::string& out, const json& value, int indent, int level) {
  const bool object = value.is_object();
  if (object || value.is_array()) {
    if (value.empty()) {
      out += object ? "{}" : "[]";
      return;
    }
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ',';
      first = false;
      if (indent >= 0) out += '\n' + std::string(size_t(indent * (level + 1)), ' ');
      if (object) {
        out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace);
        out += indent >= 0 ? ": " : ":";
      }
      WriteText(out, it.value(), indent, level + 1);
    }
    if (indent >= 0) out += '\n' + std::string(size_t(indent * level), ' ');
    out += object ? '}' : ']';
  } else if (value.is_number_float()) {
    out += RealText(value.get<double>());
  } else {
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

// "physicalFrom" and "physicalTo", written together when either reads as a number other than 0.
void AddPhysical(json& object, const XmlElement& element) {
  const double from = LeadingNumber(element.Attribute(u"PhysicalFrom"));
  const double to = LeadingNumber(element.Attribute(u"PhysicalTo"));
  if (from != 0 || to != 0) {
    object["physicalFrom"] = from;
    object["physicalTo"] = to;
  }
}
}  // namespace

std::string DescriptionText(const json& description, int indent) {
  std::string out;
  WriteText(out, description, indent, 0);
  return out;
}

namespace {
// "2", "2 and 3", "2, 3 and 5".
QString Enumeration(const QList<qint64>& numbers) {
  QString text;
  for (qsizetype i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += i + 1 == numbers.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
    text += QString::number(numbers[i]);
  }
  return text;
}

// One profile describes one DMX footprint; the channels of other breaks need their own.
QString OtherBreaksLine(const QString& modeName, qsizetype breaksUsed, const QList<qint64>& others) {
  return QStringLiteral(
             "Mode \"%1\" uses %2 DMX %3; channels of %4 %5 are not in this profile: patch them as their "
             "own fixture.")
      .arg(modeName)
      .arg(breaksUsed)
      .arg(breaksUsed == 1 ? QStringLiteral("break") : QStringLiteral("breaks"))
      .arg(others.size() == 1 ? QStringLiteral("break") : QStringLiteral("breaks"), Enumeration(others));
}
}  // namespace

json MakeChannelsJSON(const XmlElement& mode, qint64& highestChannel, QStringList* errors) {
  const ChannelLayout layout = LayOutChannels(mode);
  for (const QString& line : layout.problems) Report(errors, line);
  json list = json::object();
  std::set<qint64> otherBreaks;
  bool profileBreakUsed = false;
  for (const PlacedChannel& placed : layout.channels) {
    if (placed.dmxBreak != kProfileBreak) {
      otherBreaks.insert(placed.dmxBreak);
      continue;
    }
    profileBreakUsed = true;
    const XmlElement& dmx = *placed.channel;
    const int size = int(placed.offsets.size());
    json channel;
    if (size == 1) {
      channel = placed.offsets.first();
    } else {
      channel = json::array();
      for (qint64 offset : placed.offsets) channel.push_back(offset);
    }
    const QString highlight = dmx.Attribute(u"Highlight");
    // A copy is told apart from its siblings by the reference it belongs to.
    const QString referenceName = placed.reference ? placed.reference->Attribute(u"Name") : QString();
    const QString geometry = referenceName.isEmpty() ? dmx.Attribute(u"Geometry") : referenceName;
    json entry = json::object();
    for (const XmlElement* logical : dmx.Children(u"LogicalChannel")) {
      const QString master = logical->Attribute(u"Master");
      json functions = MakeChannelFunctionsJSON(*logical, size);
      const qint64 defaultValue = HasEntries(functions) ? functions[0]["default"].get<qint64>() : 0;
      json object;
      object["size"] = size;
      object["attribute"] = Std(logical->Attribute(u"Attribute"));
      if (defaultValue != 0) object["default"] = defaultValue;
      if (!highlight.isEmpty() && !IsNone(highlight)) object["highlight"] = DMXValue(highlight, size);
      if (!master.isEmpty() && !IsNone(master)) object["master"] = Std(master);
      if (logical->Attribute(u"Snap").compare(u"Yes", Qt::CaseInsensitive) == 0) object["snap"] = true;
      if (!geometry.isEmpty()) object["geometry"] = Std(geometry);
      object["channel"] = channel;
      object["functions"] = std::move(functions);
      Append(entry, std::move(object));
    }
    Append(list, std::move(entry));
  }
  highestChannel = std::max(highestChannel, layout.highestOffset);
  if (!otherBreaks.empty())
    Report(errors, OtherBreaksLine(mode.Attribute(u"Name"), qsizetype(otherBreaks.size()) + (profileBreakUsed ? 1 : 0),
                                   QList<qint64>(otherBreaks.begin(), otherBreaks.end())));
  return list;
}

json MakeChannelFunctionsJSON(const XmlElement& logicalChannel, int byteCount) {
  json list = json::object();
  for (const XmlElement* function : logicalChannel.Children(u"ChannelFunction")) {
    const QString wheel = function->Attribute(u"Wheel");
    const QString modeMaster = function->Attribute(u"ModeMaster");
    const QString modeFrom = function->Attribute(u"ModeFrom");
    const QString modeTo = function->Attribute(u"ModeTo");
    json ranges = MakeChannelFunctionRangesJSON(*function, byteCount);
    json object;
    object["valueFrom"] = DMXValue(function->Attribute(u"DMXFrom"), byteCount);
    object["name"] = Std(function->Attribute(u"Name"));
    object["attribute"] = Std(function->Attribute(u"Attribute"));
    object["default"] = DMXValue(function->Attribute(u"Default"), byteCount);
    if (!wheel.isEmpty()) object["wheel"] = Std(wheel);
    AddPhysical(object, *function);
    if (!modeMaster.isEmpty()) {
      object["modeMaster"] = Std(modeMaster);
      if (!modeFrom.isEmpty()) object["modeFrom"] = LeadingInteger(modeFrom);
      if (!modeTo.isEmpty()) object["modeTo"] = LeadingInteger(modeTo);
    }
    if (HasEntries(ranges)) object["ranges"] = std::move(ranges);
    Append(list, std::move(object));
  }
  return list;
}

json MakeChannelFunctionRangesJSON(const XmlElement& channelFunction, int byteCount) {
  json list = json::object();
  for (const XmlElement* set : channelFunction.Children(u"ChannelSet")) {
    const QString name = set->Attribute(u"Name");
    const qint64 wheelIndex = LeadingInteger(set->Attribute(u"WheelSlotIndex"));
    json object;
    object["valueFrom"] = DMXValue(set->Attribute(u"DMXFrom"), byteCount);
    if (!name.isEmpty()) object["name"] = Std(name);
    if (wheelIndex != 0) object["wheelIndex"] = wheelIndex;
    AddPhysical(object, *set);
    Append(list, std::move(object));
  }
  return list;
}

json MakeAttributesJSON(const XmlElement& fixtureType) {
  json list = json::object();
  for (const XmlElement* attribute : fixtureType.Path(u"AttributeDefinitions/Attributes/Attribute")) {
    const QString unit = attribute->Attribute(u"PhysicalUnit");
    const QString feature = attribute->Attribute(u"Feature");
    const QString group = attribute->Attribute(u"ActivationGroup");
    const QString mainAttribute = attribute->Attribute(u"MainAttribute");
    json color = MakeColorJSON(attribute->Attribute(u"Color"));
    json object;
    object["name"] = Std(attribute->Attribute(u"Name"));
    object["pretty"] = Std(attribute->Attribute(u"Pretty"));
    if (!feature.isEmpty()) object["feature"] = Std(feature);
    if (!unit.isEmpty() && !IsNone(unit)) object["physicalUnit"] = Std(unit);
    if (!group.isEmpty()) object["activationGroup"] = Std(group);
    if (!mainAttribute.isEmpty()) object["mainAttribute"] = Std(mainAttribute);
    if (HasEntries(color)) object["colorCIE"] = std::move(color);
    Append(list, std::move(object));
  }
  return list;
}

json MakeColorJSON(const QString& colorText) {
  if (colorText.isEmpty()) return json::array();
  const QStringList fields = colorText.split(u',');
  const double x = LeadingNumber(fields.value(0));
  const double y = LeadingNumber(fields.value(1));
  const double luminance = LeadingNumber(fields.value(2));
  // GDTF's default white carries nothing worth recording.
  if (x == 0.3127 && y == 0.329 && luminance == 100) return json::array();
  return json::array({x, y, luminance});
}

json GetNodeAttributes(const XmlElement& element) {
  json object = json::object();
  for (const auto& [name, value] : element.attributes()) {
    QString key = name;
    if (!key.isEmpty()) key[0] = key[0].toLower();
    object[Std(key)] = Std(value);
  }
  return object;
}

json ParsePositionMatrix(const QString& matrixText) {
  json position = json::object();
  const QStringList rows = matrixText.mid(1, matrixText.size() - 2).split(QStringLiteral("}{"));
  static const char* const kAxes[] = {"x", "y", "z"};
  for (int row = 0; row < std::min<int>(4, int(rows.size())); ++row) {
    const QStringList cells = rows[row].split(u',');
    if (row < 3) {
      if (cells.size() >= 4) position[kAxes[row]] = Std(cells[3]);
    } else {
      json translation = json::array();
      for (const QString& cell : cells) translation.push_back(Std(cell));
      position["translation"] = std::move(translation);
    }
  }
  return position;
}

namespace {
// Replaces a non-empty copied "position" text with its position object.
void ConvertPosition(json& object) {
  auto it = object.find("position");
  if (it != object.end() && it->is_string() && !it->get<std::string>().empty())
    *it = ParsePositionMatrix(QString::fromStdString(it->get<std::string>()));
}

// The copied attributes of a geometry element, its kind under "type" when `typed`, and its
// position object.
json GeometryObject(const XmlElement& element, bool typed) {
  json object = GetNodeAttributes(element);
  if (typed) object["type"] = Std(element.name());
  ConvertPosition(object);
  return object;
}
}  // namespace

// A top-level geometry of another kind than Geometry (a Beam, an Axis, a Display…) says its kind.
json MakeGeometriesJSON(const XmlElement& fixtureType) {
  json list = json::object();
  for (const XmlElement* geometry : TopLevelGeometries(fixtureType)) {
    json object = GeometryObject(*geometry, geometry->name() != u"Geometry");
    object["items"] = MakeGeometryItemsJSON(*geometry);
    Append(list, std::move(object));
  }
  return list;
}

// The tree's depth is bounded when it is parsed, so the recursion is too.
json MakeGeometryItemsJSON(const XmlElement& element) {
  json list = json::object();
  for (const auto& child : element.children()) {
    json item = GeometryObject(*child, true);
    if (!child->children().empty()) item["items"] = MakeGeometryItemsJSON(*child);
    Append(list, std::move(item));
  }
  return list;
}

json MakeWheelsJSON(const XmlElement& fixtureType, QStringList* errors) {
  json list = json::object();
  for (const XmlElement* wheel : fixtureType.Path(u"Wheels/Wheel")) {
    json slotList = MakeWheelSlotsJSON(*wheel, errors);
    json object;
    object["name"] = Std(wheel->Attribute(u"Name"));
    object["slots"] = std::move(slotList);
    Append(list, std::move(object));
  }
  return list;
}

json MakeWheelSlotsJSON(const XmlElement& wheel, QStringList* errors) {
  json list = json::object();
  for (const XmlElement* slot : wheel.Children(u"Slot")) {
    json color = MakeColorJSON(slot->Attribute(u"Color"));
    const QString media = slot->Attribute(u"MediaFileName");
    json facets = MakeWheelSlotFacetJSON(*slot);
    json object;
    object["name"] = Std(slot->Attribute(u"Name"));
    if (HasEntries(color)) object["colorCIE"] = std::move(color);
    if (!media.isEmpty()) {
      // The name later picks a file of the package's "wheels" folder to copy to the controller.
      if (IsSafeMediaName(media)) {
        object["media"] = Std(media);
        gGDTFMediaList << media;
      } else {
        Report(errors, QStringLiteral("Wheel \"%1\": media file name \"%2\" leaves its folder and was left out")
                           .arg(wheel.Attribute(u"Name"), media));
      }
    }
    if (HasEntries(facets)) object["facets"] = std::move(facets);
    Append(list, std::move(object));
  }
  return list;
}

json MakeWheelSlotFacetJSON(const XmlElement& slot) {
  json list = json::object();
  for (const XmlElement* facet : slot.Children(u"Facet")) {
    json color = MakeColorJSON(facet->Attribute(u"Color"));
    std::optional<json> matrix = MakeMatrixJSON(facet->Attribute(u"Rotation"));
    json object = json::object();
    if (HasEntries(color)) object["colorCIE"] = std::move(color);
    if (matrix) object["matrix"] = std::move(*matrix);
    Append(list, std::move(object));
  }
  return list;
}

std::optional<json> MakeMatrixJSON(const QString& rotationText) {
  if (rotationText.isEmpty()) return std::nullopt;
  const QStringList fields =
      rotationText.mid(1, rotationText.size() - 2).replace(QStringLiteral("}{"), QStringLiteral(",")).split(u',');
  if (fields.size() != 9) return std::nullopt;
  json matrix = json::array();
  for (int row = 0; row < 3; ++row)
    matrix.push_back(json::array(
        {LeadingNumber(fields[3 * row]), LeadingNumber(fields[3 * row + 1]), LeadingNumber(fields[3 * row + 2])}));
  return matrix;
}

namespace {
// x, y and Y of a colour point; none when the text holds fewer than three fields.
std::optional<json> ColorPoint(const QString& colorText) {
  const QStringList fields = colorText.split(u',');
  if (fields.size() < 3) return std::nullopt;
  return json::array({LeadingNumber(fields[0]), LeadingNumber(fields[1]), LeadingNumber(fields[2])});
}
}  // namespace

json MakeEmittersJSON(const XmlElement& fixtureType, QStringList* errors) {
  const QList<const XmlElement*> spaces = fixtureType.Path(u"PhysicalDescriptions/ColorSpace");
  const std::string colorSpace = spaces.isEmpty() ? "undefined" : Std(spaces.first()->Attribute(u"Mode"));
  json table = json::object();
  // GDTF lets an emitter of invisible light leave out its colour; only that entry is dropped.
  auto skip = [&](const XmlElement& element) {
    Report(errors,
           QStringLiteral("%1 \"%2\" has no colour and was left out").arg(element.name(), element.Attribute(u"Name")));
  };
  for (const XmlElement* emitter : fixtureType.DocumentElements(u"Emitter")) {
    std::optional<json> xyY = ColorPoint(emitter->Attribute(u"Color"));
    if (!xyY) {
      skip(*emitter);
      continue;
    }
    const std::string key = Std(emitter->Attribute(u"Name").toLower());
    json wavelengths = json::object();
    for (const XmlElement* point : emitter->Path(u"Measurement/MeasurementPoint")) {
      const double energy = LeadingNumber(point->Attribute(u"Energy"));
      const double wavelength = LeadingNumber(point->Attribute(u"WaveLength"));
      Append(wavelengths, json::array({wavelength, energy}));
    }
    json entry;
    entry["key"] = key;
    entry["colorSpace"] = colorSpace;
    entry["xyY"] = std::move(*xyY);
    entry["wavelengths"] = std::move(wavelengths);
    table[key] = std::move(entry);
  }
  for (const XmlElement* filter : fixtureType.DocumentElements(u"Filter")) {
    std::optional<json> xyY = ColorPoint(filter->Attribute(u"Color"));
    if (!xyY) {
      skip(*filter);
      continue;
    }
    const std::string key = Std(filter->Attribute(u"Name").toLower());
    json entry;
    entry["key"] = key;
    entry["colorSpace"] = colorSpace;
    entry["wavelengths"] = ParseWavelengths(*filter);
    entry["xyY"] = std::move(*xyY);
    table[key] = std::move(entry);
  }
  return table;
}

json ParseWavelengths(const XmlElement& filter) {
  json list = json::object();
  for (const XmlElement* point : filter.Path(u"Measurement/MeasurementPoint"))
    Append(list,
           json::array({LeadingNumber(point->Attribute(u"Energy")), LeadingNumber(point->Attribute(u"WaveLength"))}));
  return list;
}

json MakeModelsJSON(const XmlElement& fixtureType) {
  json list = json::object();
  for (const XmlElement* model : fixtureType.Path(u"Models/Model")) Append(list, GetNodeAttributes(*model));
  return list;
}

namespace {
// What the description's members are, in the words of the definition.
QString DescriptionPartWords(const std::string& key) {
  if (key == "emitters") return QStringLiteral("emitters and filters");
  if (key == "channels") return QStringLiteral("DMX channels");
  return QString::fromStdString(key);
}

// A description is stored to be read again: one the fixture profile reader would refuse (a GDTF
// nests its geometries far deeper, or lists far more emitters, than a JSON reader follows) is not
// made, and the reason names the part that goes past the reader's bounds.
void RefuseUnreadableDescription(const json& document) {
  const QString reason = JsonReading::ShapeError(DescriptionText(document, -1));
  if (reason.isEmpty()) return;
  QString part = QStringLiteral("parts");
  for (auto it = document.begin(); it != document.end(); ++it) {
    json alone = json::object();
    alone[it.key()] = it.value();
    if (!JsonReading::ShapeError(DescriptionText(alone, -1)).isEmpty()) {
      part = DescriptionPartWords(it.key());
      break;
    }
  }
  // The reader's sentence speaks of the text as "It".
  const QString why = reason.startsWith(QLatin1String("It ")) ? QStringLiteral("the description ") + reason.mid(3)
                                                               : reason;
  throw RuntimeException(QStringLiteral("Its %1 are beyond what a show can read back (%2)").arg(part, why.chopped(1)) +
                         u'.');
}
}  // namespace

json MakeJSONFromDMXMode(const DMXMode& mode, QStringList* errors) {
  gGDTFMediaList.clear();
  const AvailableFixtureDefinition* definition = mode.fixtureDefinition;
  if (!definition || !definition->gdtf)
    throw RuntimeException(QStringLiteral("The DMX mode has no fixture definition"));
  const XmlElement& type = *definition->gdtf;
  const QString typeID = type.Attribute(u"FixtureTypeID").remove(u'-');
  const XmlElement* modeElement = nullptr;
  for (const XmlElement* candidate : type.Path(u"DMXModes/DMXMode")) {
    if (candidate->Attribute(u"Name") == mode.name) {
      modeElement = candidate;
      break;
    }
  }
  if (!modeElement) throw RuntimeException(QStringLiteral("No DMX mode named \"%1\"").arg(mode.name));
  const QString modeName = modeElement->Attribute(u"Name");
  const QString description = type.Attribute(u"Description");
  const QString thumbnail = type.Attribute(u"Thumbnail");

  qint64 channelCount = 0;
  json channels = MakeChannelsJSON(*modeElement, channelCount, errors);
  json attributes = MakeAttributesJSON(type);
  json wheels = MakeWheelsJSON(type, errors);
  json emitters = MakeEmittersJSON(type, errors);
  json geometries = MakeGeometriesJSON(type);
  json models = MakeModelsJSON(type);

  json document = json::object();
  document["manufacturer"] = Std(type.Attribute(u"Manufacturer"));
  document["name"] = Std(type.Attribute(u"Name"));
  document["mode"] = Std(modeName);
  document["modeGeometry"] = Std(modeElement->Attribute(u"Geometry"));
  if (!description.isEmpty()) document["description"] = Std(description);
  document["fixtureTypeID"] = Std(typeID);
  document["modeID"] = Std(ModeID(modeName));
  document["uuid"] = Std(QStringLiteral("%1").arg(ModeUUID(typeID, modeName), 8, 16, QLatin1Char('0')).toUpper());
  document["srcType"] = "GDTF 4";
  if (definition->revisionDate.date().year() > 1) {
    document["srcDate"] = Std(definition->revisionDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    document["srcNote"] = Std(definition->revisionNote);
  }
  if (!thumbnail.isEmpty()) document["thumbnail"] = Std(thumbnail);
  document["channelCount"] = channelCount;
  document["channels"] = std::move(channels);
  document["emitters"] = std::move(emitters);
  if (HasEntries(attributes)) document["attributes"] = std::move(attributes);
  if (HasEntries(wheels)) document["wheels"] = std::move(wheels);
  if (HasEntries(geometries)) document["geometries"] = std::move(geometries);
  if (HasEntries(models)) document["models"] = std::move(models);
  RefuseUnreadableDescription(document);
  return document;
}

}  // namespace GDTFHelpers
