#pragma once
// The kinds of station the station editor knows and what each brings: the defaults a type choice
// writes, the viewport of its page layouts, whether a new one starts with pages, and the blank
// layout a new station or page receives. A kind is the record's style text (compared without
// regard to letter case) together with its driver: "Selvane" and "Tovra" (button stations) and
// "DX-5" (I/O interface) run on driver 1, "Tarbel" (touchscreen) and "Custom" (touchscreen
// driver with a viewport of its own) on driver 4; driver 0 is the controller's built-in station.
#include <QByteArray>
#include <QString>
#include <optional>

class StationResource;

namespace StationStyles {
inline constexpr const char* kSelvane = "Selvane";
inline constexpr const char* kTovra = "Tovra";
inline constexpr const char* kTarbel = "Tarbel";
inline constexpr const char* kCustom = "Custom";
inline constexpr const char* kDX5 = "DX-5";

inline constexpr qint64 kBuiltInDriver = 0;
inline constexpr qint64 kBusDriver = 1;
inline constexpr qint64 kTouchscreenDriver = 4;

// Whether the style text names that style (letter case ignored).
bool Is(const QString& style, const char* name);

struct Viewport {
  qint64 width = 0;
  qint64 height = 0;
  qint64 scaleMode = 0;
  friend bool operator==(const Viewport&, const Viewport&) = default;
};
// The viewport of a style's layouts: "Tarbel" 640 x 400 mode 4, "Custom" 1024 x 768 mode 2,
// "Selvane" and "Tovra" 196 x 324 mode 2; none for any other style.
std::optional<Viewport> DefaultViewport(const QString& style);
// Writes the style's viewport into the station (SetDefaultStationParams); other styles keep theirs.
void SetDefaultStationParams(StationResource& station);

// "Tarbel" and "Custom" stations are created with their first page.
bool NewStationInstanceIsPaged(const QString& style);

// The layout text a new station or page of the station starts with, in exactly the form the
// controller's layout reader expects (one line, ending in a line feed); the empty text for
// "DX-5" and any style without a layout.
QByteArray CreateBlankLayoutTemplate(const StationResource& station);

// The rows of the station panel's type menu. Tags do not follow the row order.
enum class TypeTag : qint64 { Selvane = 1, Tovra = 2, Tarbel = 3, DX5 = 4, Custom = 5 };
// Writes what choosing a type row sets: driver, style, address and hub floors, button ceiling and
// the contact, output and port counts. Answers whether the tag names a type; `askCustom` is set
// for "Custom", whose viewport only a station being created takes.
bool ApplyTypeChoice(StationResource& station, qint64 tag, bool& askCustom);
// The type row a record shows: none for the built-in station and for unknown styles.
std::optional<TypeTag> TypeOf(const StationResource& station);
}  // namespace StationStyles
