#include "JsonReading.h"

#include <QJsonParseError>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DebugExtensions.h"

namespace JsonReading {
namespace {
const QString kNotJson = QStringLiteral("It is not valid JSON.");

// What the shape scan stops at: outside texts the brackets and commas, inside them the quote and
// the backslash. A table, so that the bytes between are passed over without a branch each.
enum ShapeByte : unsigned char { kShapePlain, kShapeQuote, kShapeBackslash, kShapeOpen, kShapeClose, kShapeComma };
constexpr std::array<unsigned char, 256> ShapeBytes(bool inText) {
  std::array<unsigned char, 256> kinds{};
  kinds['"'] = kShapeQuote;
  if (inText) {
    kinds['\\'] = kShapeBackslash;
  } else {
    kinds['['] = kinds['{'] = kShapeOpen;
    kinds[']'] = kinds['}'] = kShapeClose;
    kinds[','] = kShapeComma;
  }
  return kinds;
}
constexpr std::array<unsigned char, 256> kShapeOutsideText = ShapeBytes(false);
constexpr std::array<unsigned char, 256> kShapeInsideText = ShapeBytes(true);

// Builds the ordered tree as ordered_json's own parser does, but keeps each open object's members
// in a list of its own with an index of their keys, so that a key is found among those read
// before without a search through them.
class OrderedTreeBuilder final : public nlohmann::json_sax<nlohmann::ordered_json> {
 public:
  using Json = nlohmann::ordered_json;

  // The shape scan has bounded the depth: the open containers never move.
  OrderedTreeBuilder() { mOpen.reserve(kDeepestNesting + 1); }

  bool null() override { return Put(Json(nullptr)); }
  bool boolean(bool value) override { return Put(Json(value)); }
  bool number_integer(number_integer_t value) override { return Put(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
  bool number_float(number_float_t value, const string_t&) override { return Put(Json(value)); }
  bool string(string_t& value) override { return Put(Json(std::move(value))); }
  bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }
  bool start_object(std::size_t) override {
    mOpen.emplace_back();
    mOpen.back().object = true;
    return true;
  }
  bool key(string_t& key) override {
    mOpen.back().key = std::move(key);
    return true;
  }
  bool end_object() override {
    Open& open = mOpen.back();
    Json object(Json::value_t::object);
    auto& members = object.get_ref<Json::object_t&>();
    members.reserve(open.members.size());
    // Straight into the list: the keys are known to differ.
    for (auto& [key, value] : open.members) members.Container::emplace_back(std::move(key), std::move(value));
    mOpen.pop_back();
    return Put(std::move(object));
  }
  bool start_array(std::size_t) override {
    mOpen.emplace_back();
    return true;
  }
  bool end_array() override {
    Json array(std::move(mOpen.back().items));
    mOpen.pop_back();
    return Put(std::move(array));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  Json Take() { return std::move(mRoot); }

 private:
  // Below this many members a key is looked for among them; from it on, in the index.
  static constexpr std::size_t kIndexedFrom = 32;

  struct Open {
    bool object = false;
    Json::array_t items;
    std::vector<std::pair<std::string, Json>> members;
    std::string key;  // of the member whose value comes next
    std::unordered_map<std::string, std::size_t> index;
  };

  bool Put(Json value) {
    if (mOpen.empty()) {
      mRoot = std::move(value);
      return true;
    }
    Open& open = mOpen.back();
    if (!open.object) {
      open.items.push_back(std::move(value));
      return true;
    }
    // A key given again keeps its place and takes the new value, as with ordered_json's parser.
    if (std::pair<std::string, Json>* earlier = Earlier(open)) {
      earlier->second = std::move(value);
      return true;
    }
    if (!open.index.empty() || open.members.size() + 1 == kIndexedFrom) {
      if (open.index.empty())
        for (std::size_t i = 0; i < open.members.size(); ++i) open.index.emplace(open.members[i].first, i);
      open.index.emplace(open.key, open.members.size());
    }
    open.members.emplace_back(std::move(open.key), std::move(value));
    return true;
  }

  static std::pair<std::string, Json>* Earlier(Open& open) {
    if (!open.index.empty()) {
      const auto found = open.index.find(open.key);
      return found == open.index.end() ? nullptr : &open.members[found->second];
    }
    for (auto& member : open.members)
      if (member.first == open.key) return &member;
    return nullptr;
  }

  std::vector<Open> mOpen;
  Json mRoot;
};
}  // namespace

QString ShapeError(QByteArrayView bytes) {
  // Per open container: an object's commas at its own level count its members.
  struct Level {
    bool object = false;
    qsizetype commas = 0;
  };
  std::array<Level, kDeepestNesting + 1> levels{};
  int depth = 0;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = at + bytes.size();
  while (at < end) {
    while (at < end && kShapeOutsideText[*at] == kShapePlain) ++at;
    if (at == end) break;
    switch (kShapeOutsideText[*at]) {
      case kShapeQuote:
        // To the closing quote; an escaped one does not close.
        for (++at; at < end; ++at) {
          const unsigned char kind = kShapeInsideText[*at];
          if (kind == kShapeQuote) break;
          if (kind == kShapeBackslash && ++at == end) break;
        }
        break;
      case kShapeOpen:
        if (++depth > kDeepestNesting)
          return QStringLiteral("It nests deeper than %1 levels of lists and objects.").arg(kDeepestNesting);
        levels[depth] = {*at == '{', 0};
        break;
      case kShapeClose:
        // An unbalanced closing bracket is a syntax error the parser reports.
        if (depth > 0) --depth;
        break;
      case kShapeComma:
        if (depth > 0 && levels[depth].object && ++levels[depth].commas >= kMostMembers)
          return QStringLiteral("It holds an object of more than %1 members.").arg(kMostMembers);
        break;
      default:
        break;
    }
    if (at < end) ++at;
  }
  return QString();
}

nlohmann::json Parse(QByteArrayView bytes, QString* error) {
  QString reason = ShapeError(bytes);
  nlohmann::json parsed = reason.isEmpty()
                              ? nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false)
                              : nlohmann::json(nlohmann::json::value_t::discarded);
  if (reason.isEmpty() && parsed.is_discarded()) reason = kNotJson;
  if (error) *error = reason;
  return parsed;
}

nlohmann::ordered_json ParseOrdered(QByteArrayView bytes, QString* error) {
  QString reason = ShapeError(bytes);
  nlohmann::ordered_json parsed(nlohmann::ordered_json::value_t::discarded);
  if (reason.isEmpty()) {
    OrderedTreeBuilder builder;
    if (nlohmann::ordered_json::sax_parse(bytes.begin(), bytes.end(), &builder))
      parsed = builder.Take();
    else
      reason = kNotJson;
  }
  if (error) *error = reason;
  return parsed;
}

QJsonDocument ParseDocument(QByteArrayView bytes, QString* error) {
  QString reason = ShapeError(bytes);
  QJsonDocument document;
  if (reason.isEmpty()) {
    QJsonParseError parseError;
    // Qt's reader keeps nothing of the bytes it reads: they are lent to it, not copied.
    document = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &parseError);
    if (parseError.error != QJsonParseError::NoError)
      reason = QStringLiteral("It is not valid JSON: %1 at byte %2.").arg(parseError.errorString()).arg(parseError.offset);
  }
  if (error) *error = reason;
  return document;
}

nlohmann::ordered_json ParseObject(QByteArrayView bytes, QString* error) {
  QString reason;
  nlohmann::ordered_json parsed;
  if (bytes.isEmpty()) {
    reason = QStringLiteral("It is missing or empty.");
  } else {
    parsed = ParseOrdered(bytes, &reason);
    if (reason.isEmpty() && !parsed.is_object()) reason = kNoObject;
  }
  if (error) *error = reason;
  return reason.isEmpty() ? parsed : nlohmann::ordered_json();
}

void LogRefusal(const QString& source, const QString& reason) {
  DebugExtensions::Log(source + QStringLiteral(" is not read. ") + reason);
}

nlohmann::ordered_json ReadObject(QByteArrayView bytes, const QString& source, QString* error) {
  QString reason;
  nlohmann::ordered_json parsed = ParseObject(bytes, &reason);
  if (!bytes.isEmpty() && !reason.isEmpty()) LogRefusal(source, reason);
  if (error) *error = reason;
  return parsed;
}
}  // namespace JsonReading
