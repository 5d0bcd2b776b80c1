#pragma once
// Import of GDTF fixture definitions (".gdtf": a zip archive with "description.xml" and media).
// A package is unpacked into a folder and read into an AvailableFixtureDefinition with its DMX
// modes; one mode then becomes the JSON fixture description ("profile.json") and, from that, the
// fixture profile configuration ("profile.cfg") that the controller stores for a patched fixture.
//
// The description builders raise RuntimeException on what stops a build (no such mode, a
// description a show could not read back, a malformed description handed to the profile
// conversion); the package operations never raise.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "GDTFXml.h"
#include "LibConfig.h"
#include "VestroProjectArchiver.h"

class AvailableFixtureDefinition;

// One DMX mode of a fixture definition.
class DMXMode {
 public:
  qint64 channels = 0;  // highest offset on DMX break 1, copies of referenced geometries included
  AvailableFixtureDefinition* fixtureDefinition = nullptr;  // back reference, not owned
  QString id;                                               // MD5 of the name, 32 upper-case hex digits
  QString name;
  qint64 remoteID = -1;
  quint32 uuid = 0;
};

// One fixture type of a GDTF file; owns its modes and the parsed description.
class AvailableFixtureDefinition {
 public:
  AvailableFixtureDefinition() = default;
  AvailableFixtureDefinition(const AvailableFixtureDefinition&) = delete;
  AvailableFixtureDefinition& operator=(const AvailableFixtureDefinition&) = delete;

  QString description;
  QString directory;
  QString fixtureTypeID;                                    // "FixtureTypeID" without its dashes
  std::shared_ptr<const GDTFHelpers::XmlElement> document;  // keeps `gdtf` alive
  const GDTFHelpers::XmlElement* gdtf = nullptr;            // the "FixtureType" element
  QString longName;
  QString manufacturer;
  std::vector<std::unique_ptr<DMXMode>> modes;
  QString name;
  QDateTime revisionDate;
  QString revisionNote;
  QString shortName;
  QString source;
  QString thumbnail;
};

// The record of one DMX slot of a fixture profile.
struct ChannelInfo {
  QString attributeName;
  quint8 attributeType = 0;
  qint64 defaultValue = 0;
  quint8 flags = 0;
  qint64 highlightValue = 0;
  quint8 priority = 0;
};

namespace GDTFHelpers {

using json = nlohmann::ordered_json;

// Bounds on what a package may unpack to; real fixture packages stay far below them.
constexpr qint64 kMaxEntryBytes = qint64(64) << 20;
constexpr qint64 kMaxTotalBytes = qint64(256) << 20;
constexpr qint64 kMaxEntries = 10000;
// In the form the project archiver takes them; entry names keep the archiver's length and depth.
inline constexpr VestroProjectArchiver::UnpackBounds kPackageBounds{kMaxEntryBytes, kMaxTotalBytes, kMaxEntries};

// One regular file of a package.
struct PackageEntry {
  QString name;  // relative path inside the package, checked to stay inside it
  QByteArray data;
};

// Reads every regular-file entry of a zip archive held in memory. False with `error` set for
// anything but a zip archive, an unreadable or damaged one, an entry whose name leaves the package
// or passes the archiver's name bounds, a link or device entry, or an archive beyond `bounds`.
bool ReadPackage(const QByteArray& archiveBytes, std::vector<PackageEntry>& entries, QString& error,
                 const VestroProjectArchiver::UnpackBounds& bounds = kPackageBounds);

// Unpacks the GDTF file into `destinationFolder` (which must exist). On any failure appends one
// line to `errors` and answers false; the folder keeps what was written before it.
bool UnpackGDTF(const QString& gdtfFile, const QString& destinationFolder, QStringList& errors,
                const VestroProjectArchiver::UnpackBounds& bounds = kPackageBounds);

// Reads "description.xml" of the folder; null when there is no readable description.
std::unique_ptr<AvailableFixtureDefinition> LoadGDTF(const QString& folder);
// The same for description text already in memory; `directory` is recorded as given.
std::unique_ptr<AvailableFixtureDefinition> LoadGDTFDescription(const QByteArray& xml, const QString& directory);

// The mode id text (MD5 of the name's UTF-8 bytes, upper-case hex) and the mode's 32-bit
// identifier from the dash-free fixture type id. Id bytes that are missing or not hexadecimal
// count as 0, so every id gives an identifier.
QString ModeID(const QString& modeName);
quint32 ModeUUID(const QString& fixtureTypeID, const QString& modeName);

// The number at the start of a text (optional blanks and sign, digits, optional fraction with a
// full stop), whatever the user's locale; 0 when there is none.
double LeadingNumber(QStringView text);
// The leading number truncated toward zero and kept within 64 bits.
qint64 LeadingInteger(QStringView text);
// A GDTF DMX value ("v/n", "v/ns" or a bare number) on a channel of `byteCount` bytes: a value
// given in fewer bytes is mirrored into the missing bytes (shifted with the "s" suffix), one given
// in more bytes is shifted down. A bare number, or a byte count outside 1 to 4, is taken as is.
qint64 DMXValue(QStringView text, int byteCount);
// True for a plain file name that stays in its folder: no separators, not "." or "..", no
// drive prefix, no control characters.
bool IsSafeMediaName(const QString& name);

// The media names of the wheel slots of the description built last.
extern QStringList gGDTFMediaList;

// The fixture description of one mode. Problems that only drop some of it (an emitter without
// colour, an unsafe media name) are appended to `errors` and logged. Raises RuntimeException,
// saying why, for a description whose text JsonReading would refuse: what a show stores of it
// must read back.
json MakeJSONFromDMXMode(const DMXMode& mode, QStringList* errors = nullptr);
json MakeModelsJSON(const XmlElement& fixtureType);

// Where one DMX channel of a mode sits. A channel of a geometry that the mode's geometry uses
// through GeometryReference elements describes every referenced copy: it is placed once per
// reference, shifted to the offset that the reference's Break gives for the channel's DMX break.
struct PlacedChannel {
  const XmlElement* channel = nullptr;    // the "DMXChannel" element
  const XmlElement* reference = nullptr;  // the GeometryReference of this copy; null for a channel of its own
  QList<qint64> offsets;                  // 1-based within its break, most significant byte first
  qint64 dmxBreak = 1;
};

// The DMX break that one fixture profile describes.
constexpr qint64 kProfileBreak = 1;

struct ChannelLayout {
  // Every DMX channel with an offset, of every break. Channels of their own stay in document
  // order; the copies of a referenced geometry's channels stand where its first channel stands,
  // reference by reference.
  std::vector<PlacedChannel> channels;
  qint64 highestOffset = 0;  // the highest last offset among the channels of kProfileBreak
  QStringList problems;      // copies left out: a reference without a Break for a break, too many copies
};

// Copies beyond this many are left out: far above any real fixture (128 DMX universes), it keeps
// a hostile file from asking for an enormous description.
constexpr qsizetype kMaxPlacedChannels = 65536;

ChannelLayout LayOutChannels(const XmlElement& mode);
// The geometry elements directly below the fixture type's "Geometries", whatever their kind.
QList<const XmlElement*> TopLevelGeometries(const XmlElement& fixtureType);

// The channels of DMX break 1 (the footprint one profile describes). Channels of other breaks,
// and copies the layout left out, are reported to `errors` and logged.
json MakeChannelsJSON(const XmlElement& mode, qint64& highestChannel, QStringList* errors = nullptr);
json MakeChannelFunctionsJSON(const XmlElement& logicalChannel, int byteCount);
json MakeChannelFunctionRangesJSON(const XmlElement& channelFunction, int byteCount);

json MakeAttributesJSON(const XmlElement& fixtureType);
json MakeColorJSON(const QString& colorText);

json MakeGeometriesJSON(const XmlElement& fixtureType);
json MakeGeometryItemsJSON(const XmlElement& element);
json ParsePositionMatrix(const QString& matrixText);
json GetNodeAttributes(const XmlElement& element);

json MakeWheelsJSON(const XmlElement& fixtureType, QStringList* errors = nullptr);
json MakeWheelSlotsJSON(const XmlElement& wheel, QStringList* errors = nullptr);
json MakeWheelSlotFacetJSON(const XmlElement& slot);
std::optional<json> MakeMatrixJSON(const QString& rotationText);

json MakeEmittersJSON(const XmlElement& fixtureType, QStringList* errors = nullptr);
json ParseWavelengths(const XmlElement& filter);

// The description as JSON text; reals carry one to fifteen decimals (1 as 1.0). `indent` < 0
// gives the compact form.
std::string DescriptionText(const json& description, int indent = 2);

// The fixture profile of a description. Raises RuntimeException for a description it cannot
// convert; slots claimed by more than one channel are appended to `warnings` and logged.
LibConfig::ConfigRef MakeCFGFromJSON(const json& description, QStringList* warnings = nullptr);
quint8 LookupAttributeType(const QString& attributeName);

}  // namespace GDTFHelpers
